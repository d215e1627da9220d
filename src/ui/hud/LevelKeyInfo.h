#pragma once
// LevelKeyInfo: the key counter of the battle HUD. When a key target drops a level key
// (OnFallKey, from the shoot view), the slots of the keys the player holds light at once, the
// counter plays "KeyPointAni" and, 2 s later, a key from "UnPack/Key" pops up at the hit point's
// HUD position (following it while the camera turns) for the length of its "KeyBeginAni" + 0.5 s,
// flies into the next free slot in 0.5 s and, after its "KeyFinishAni" + 1 s, lights that slot and
// hides itself ("KeyPointDisappearAni" on the counter). Sounds: "SE_OPEN_BOX" when the key
// shows, "UI_STAGE_INFO" when it flies, "SE_GETCURRENCY" when it lands. With every slot already
// taken no key flies; the hidden key stays until the scene goes.
//
// Screen mapping: a world point p shows at the local position ((vx - 0.5) * width, (vy - 0.5) *
// height, 0) under the view, (vx, vy) being p's viewport point through the camera of the view's
// canvas ("UICamera"), width and height the canvas's reference resolution. The keys themselves
// are added to the player record elsewhere; this counter only shows them. Its 2-s wait and the
// key's flight belong to the counter: once it is gone, nothing of them runs. Main thread only.

#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/ClipPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class ShootView;

class LevelKeyInfo : public km::Component {
public:
    static constexpr const char* kPointClip = "KeyPointAni";
    static constexpr const char* kPointDisappearClip = "KeyPointDisappearAni";
    static constexpr const char* kBeginClip = "KeyBeginAni";
    static constexpr const char* kFinishClip = "KeyFinishAni";
    static constexpr float kDropDelay = 2.0f;
    static constexpr float kPopExtra = 0.5f;
    static constexpr float kFlight = 0.5f;
    static constexpr float kLandExtra = 1.0f;

    // ---- template ----
    // The key slots in fill order; a hidden slot is empty.
    std::vector<km::Handle<km::GameObject>> mList;
    km::Handle<km::ClipPlayer> mAni;
    km::Handle<ShootView> view;

    int index = 0;
    km::Handle<km::Camera> mCamera;
    float width = 0.0f;
    float height = 0.0f;

    void Start() override;

    void OnFallKey(glm::vec3 hitPos);
    void OnDropKey(glm::vec3 hitPos);

    // The local HUD position of the world point `p`.
    glm::vec3 ScreenPoint(const glm::vec3& p) const;

private:
    void ReadCanvas();
    void Fly(km::Handle<km::GameObject> key, glm::vec3 hitPos);
};
