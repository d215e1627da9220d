#pragma once
// PhysicPlayMoveCtrl: moves its object between two points, pass after pass, carrying props.
//
// At its first frame `from` is its own position and `to` is moveDestPos (world). The props it
// carries are named by its breakable's TargetData.moveRigiBody: for each id, the first living
// target of the current round with that row; its shape keeps its offset from the mover (moved by
// its transform, its bodies kept kinematic while carried). An id without such a target carries
// nothing.
//
// A pass lasts `during` seconds of real time (time scale and a held game clock do not slow it),
// eased by animationCurve over [0, 1]. At its end: One stops where the last step left it, Loop
// jumps back to `from` and runs again, PingPang runs back the other way. `during` 0 or less never
// moves. With a `delay` the first pass waits `delay` seconds of game time, then `delay` seconds of
// real time. Play starts a pass at once. Destroying it cancels a pending start. Main thread only.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Curve.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"

namespace km {
class GameObject;
class Rigidbody;
}  // namespace km
class PhysicPlayBreakCtrl;

class PhysicPlayMoveCtrl : public km::Component {
public:
    enum class MoveType : int32_t { One = 0, Loop = 1, PingPang = 2 };

    km::Handle<PhysicPlayBreakCtrl> breakCtrl;
    glm::vec3 moveDestPos{0.0f};
    float during = 0.0f;
    MoveType ballMoveType = MoveType::One;
    float delay = 0.0f;
    km::Curve animationCurve = km::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    bool mIsUpdate = false;
    float mLastUpdateTime = 0.0f;
    glm::vec3 mPos{0.0f};
    bool mReverse = false;
    km::RoutineHandle mCor;
    std::vector<km::Handle<km::GameObject>> mSubList;
    std::vector<glm::vec3> mSubOriginPosList;

    void Play();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Carry();
    void Hold();
    std::vector<km::Handle<km::Rigidbody>> carriedBodies_;
};
