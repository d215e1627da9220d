#pragma once
// AutoRotation: a dropped pick-up that grows, spins and, after mHideTime seconds or when its manager
// collects it (PickUp), flies to its pick-up point and grants its item.
//
// - Start: the glow "Prefabs/Effect/<mDisplayEffectName>" is made at the item's place (no parent,
//   scale one, no rotation) and the item starts; without that template "AutoRotation effectPrefab is
//   null !!!" is logged and the item stays idle for good.
// - Every frame while started: the clock grows by the frame time; past mHideTime the item is picked up
//   and leaves its manager's drop list. While the clock runs, the scale grows from zero to mScale over
//   mScaleTime and the item turns about the world up axis by -mAutoRotationSpeed degrees a second.
// - PickUp: the clock stops; over 1 s the item moves to mPos and shrinks to 0.1; 1 s later (game time)
//   it is destroyed and "ADD_PLAYER_BUFF" is sent with mItemID (nothing listens to it in the game).
// - Destroying the item destroys its glow.
// The manager is not owned. Main thread only.

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/tween/TweenHandle.h"

namespace km {
class Canvas;
}
class TargetManager;

class AutoRotation : public km::Component {
public:
    static constexpr const char* kAddPlayerBuff = "ADD_PLAYER_BUFF";
    static constexpr float kFlySeconds = 1.0f;

    int32_t mAutoRotationSpeed = 100;
    float mHideTime = 5.0f;
    float mHideDletaTime = 0.0f;
    bool mBeginUpdate = false;
    std::string mDisplayEffectName = "diaoluo_wupin";
    float mScale = 0.0f;
    float mScaleTime = 2.0f;
    int32_t mItemID = 0;
    km::Handle<km::GameObject> mEffect;
    // Stored; nothing reads them.
    glm::vec3 mdest{0.0f};
    km::Canvas* mCanvas = nullptr;
    TargetManager* mTargetMgr = nullptr;
    glm::vec3 mPos{0.0f};

    void InitData(int32_t itemID, float scale, km::Canvas* c, const glm::vec3& destPos,
                  TargetManager* targetMgr, const glm::vec3& pos);
    void PickUp();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    km::TweenHandle move_;
    km::TweenHandle shrink_;
    km::RoutineHandle grant_;
};
