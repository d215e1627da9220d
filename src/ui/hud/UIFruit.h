#pragma once
// UIFruit: one fruit-goal slot of the fruit bar: the fruit's picture and the number still to
// collect, or a tick once the goal is complete (latched). When a fruit of its goal dies, a pooled
// copy of the picture pops up over the hit point (mapped through the bar's camera into
// `animRoot`: ((v - 0.5) x the canvas's reference size), v the viewport point) and flies into the
// slot: scale 1.2 and back to 1 (0.2 s each, ease-in-back), a 0.5-s move, scale 1.2 (0.2 s); when
// that ends the count is shown again and the copy goes back to its pool, 1.1 s after the kill.
// The slot listens to "TARGET_DEAD" (marked permanent) from when it is first activated until it
// is destroyed. Main thread only.

#include <memory>

#include <glm/glm.hpp>

#include "engine/camera/Camera.h"
#include "engine/events/ListenerHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/res/ObjectTemplate.h"
#include "modes/CollectFruit.h"

class ShootResult;
class TargetObject;

namespace corvane {

class UIFruitBar;

class UIFruit : public km::Component {
public:
    static constexpr float kPopSeconds = 0.2f;
    static constexpr float kPopScale = 1.2f;
    static constexpr float kFlySeconds = 0.5f;

    // ---- template ----
    km::Handle<km::Text> leftNum;
    km::Handle<km::GameObject> completeIcon;
    km::Handle<km::Image> fruit;
    km::Handle<UIFruitBar> fruitBar;

    FruitInfoRef info;
    km::Handle<km::Camera> uiCamera;
    km::Handle<km::GameObject> animRoot;
    // Where flying copies land, in animRoot's local space.
    glm::vec3 animTo{0.0f};
    bool completeFlag = false;

    void Init(FruitInfoRef goal, km::Handle<km::Camera> camera, km::Handle<km::GameObject> root);
    void UpdateLeftNum();
    static int GetLeftNum(const CollectFruitInfo& goal) { return goal.num - goal.currentNum; }
    void OnTargetDead(TargetObject* targetObject, const ShootResult* sr);
    // Starts the fly-in of one copy; returns its sequence.
    km::TweenHandle PlayerAnim(const ShootResult* sr);

    void Awake() override;
    void OnDestroy() override { listener_.Cancel(); }

private:
    // The local point in animRoot of a world point, through the bar's camera.
    glm::vec3 StartPoint(const glm::vec3& world) const;
    km::Subscription listener_;
    TemplateRef copyTemplate_;
};

}  // namespace corvane
