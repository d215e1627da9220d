#pragma once
// Small test components of the scene "SmallToolsTest" that move things:
// - FollowingTest: keeps `m_target` at the place it had in this object's local space when made,
//   by moving this object after every frame's animation.
// - ForceTest: gravity off when it starts (its position and rotation remembered); any collision
//   switches it on. GUI buttons "Force" (0, 0, 200, 200) add (0, 0, force) in the mode `fm`;
//   "Reset" (0, 200, 200, 200) puts back the position and rotation and switches gravity off (the
//   velocity stays).
// - QuaternionTest: GUI buttons 100 x 100 at y 0: "Reset" (x 0) no rotation, "Rotate to q1"
//   (x 100), "Rotate by q1" (x 200: current x q1), "Quaternion Dot" (x 300: logs "dot = " and the
//   dot product of the current rotation and q1). q1 turns 90 degrees about x, q2 about y.
// - EaseAimTest: when it starts logs "distance =<v>=<in-out cubic from 0.5 to 2 at v>" for v of
//   0.1, 0.25, 0.5, 0.75 and 1.
// - Test: a scroll bar snapping to five stops (0, 0.25, 0.5, 0.75, 1). A release snaps to the
//   stop whose half-way marks hold the value (at most 0.125 is 0, at most 0.375 is 0.25, ...),
//   moving from rest; a press stops the move. OnButtonClick(1..5) moves to stop 1..5; any other
//   value logs "!!!!!" and moves to the old target. While moving, the value follows the target
//   with a critically damped spring of SMOOTH_TIME and settles on it once within 0.01.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace km {
class GameObject;
class Rigidbody;
class Scrollbar;
}  // namespace km

class FollowingTest : public km::Component {
public:
    void Awake() override;
    void LateUpdate() override;

    km::Handle<km::GameObject> m_target;
    glm::vec3 m_localTargetPosition{0.0f};
};

class ForceTest : public km::Component {
public:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnContactEnter(const km::ContactInfo&) override;
    void OnGUI();

    float force = 10.0f;
    km::ForceMode fm = km::ForceMode::Force;
    glm::vec3 ori_pos{0.0f};
    glm::quat ori_rotate{1, 0, 0, 0};
    km::Rigidbody* mRigid = nullptr;

private:
    int gui_ = 0;
};

class QuaternionTest : public km::Component {
public:
    QuaternionTest();
    void OnEnable() override;
    void OnDisable() override;
    void OnGUI();

    glm::quat q1;
    glm::quat q2;

private:
    int gui_ = 0;
};

class EaseAimTest : public km::Component {
public:
    void Start() override;
};

class Test : public km::Component {
public:
    static constexpr float MOVE_SPEED = 1.0f;
    static constexpr float SMOOTH_TIME = 0.2f;

    void Update() override;
    // The bar's pointer hooks (the component sits on the scroll bar's object).
    void OnPointerDown(const km::PointerEvent&) override;
    void OnPointerUp(const km::PointerEvent&) override;
    void OnButtonClick(int value);

    km::Handle<km::Scrollbar> m_Scrollbar;
    float targetValue = 0.0f;
    bool moving = false;
    float velocity = 0.0f;
};
