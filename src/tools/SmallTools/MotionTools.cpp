/*
 * Moves, turns and pushes objects for tests, in components that share no state with each other.
 * ForceTest and QuaternionTest handle their buttons in a GUI drawer that is added in OnEnable and
 * removed in OnDisable. In Test the pointer and button handlers choose a stop and set the moving
 * flag, and Update then carries out the motion frame by frame.
 */
#include "tools/SmallTools/MotionTools.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/gui/Gui.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Scrollbar.h"

// Without a target at this point the offset stays zero, so a target assigned later has this object
// placed exactly on it.
void FollowingTest::Awake() {
    if (km::GameObject* t = m_target.Get())
        m_localTargetPosition = GetTransform().InverseTransformPoint(t->GetTransform().GetPosition());
}

void FollowingTest::LateUpdate() {
    km::GameObject* t = m_target.Get();
    if (!t) return;
    // held is where the remembered local point lies now. Shifting the object by the difference
    // brings that point onto the target: with held at (1, 0, 0) and the target at (3, 0, 0), the
    // object moves by (2, 0, 0).
    const glm::vec3 held = GetTransform().TransformPoint(m_localTargetPosition);
    GetTransform().SetPosition(GetTransform().GetPosition() + (t->GetTransform().GetPosition() - held));
}

void ForceTest::Start() {
    ori_pos = GetTransform().GetPosition();
    ori_rotate = GetTransform().GetRotation();
    mRigid = GetGameObject()->GetComponent<km::Rigidbody>();
    if (mRigid) mRigid->SetUseGravity(false);
}

void ForceTest::OnEnable() {
    gui_ = km::Gui::AddDrawer([this] { OnGUI(); });
}

void ForceTest::OnDisable() {
    km::Gui::RemoveDrawer(gui_);
}

void ForceTest::OnContactEnter(const km::ContactInfo&) {
    if (mRigid) mRigid->SetUseGravity(true);
}

void ForceTest::OnGUI() {
    if (km::Gui::Button({0, 0, 200, 200}, "Force") && mRigid) mRigid->AddForce({0, 0, force}, fm);
    if (km::Gui::Button({0, 200, 200, 200}, "Reset")) {
        GetTransform().SetPosition(ori_pos);
        GetTransform().SetRotation(ori_rotate);
        if (mRigid) mRigid->SetUseGravity(false);
    }
}

QuaternionTest::QuaternionTest() : q1(km::math::Euler(90, 0, 0)), q2(km::math::Euler(0, 90, 0)) {}

void QuaternionTest::OnEnable() {
    gui_ = km::Gui::AddDrawer([this] { OnGUI(); });
}

void QuaternionTest::OnDisable() {
    km::Gui::RemoveDrawer(gui_);
}

void QuaternionTest::OnGUI() {
    km::Transform& t = GetTransform();
    // glm::quat takes w first, so this is the identity rotation.
    if (km::Gui::Button({0, 0, 100, 100}, "Reset")) t.SetRotation(glm::quat(1, 0, 0, 0));
    if (km::Gui::Button({100, 0, 100, 100}, "Rotate to q1")) t.SetRotation(q1);
    // Multiplying on the right turns about the object's own axes; q1 on the left would turn about
    // the world axes.
    if (km::Gui::Button({200, 0, 100, 100}, "Rotate by q1")) t.SetRotation(t.GetRotation() * q1);
    if (km::Gui::Button({300, 0, 100, 100}, "Quaternion Dot"))
        km::Log::Infof("dot = {}", glm::dot(t.GetRotation(), q1));
}

void EaseAimTest::Start() {
    // At v = 0.5 the cubic gives 0.5, so the logged value is 0.5 + 1.5 * 0.5 = 1.25.
    for (float v : {0.1f, 0.25f, 0.5f, 0.75f, 1.0f})
        km::Log::Infof("distance ={}={}", v, 0.5f + (2.0f - 0.5f) * km::EaseInOutCubic(v));
}

void Test::OnPointerDown(const km::PointerEvent&) {
    moving = false;
}

void Test::OnPointerUp(const km::PointerEvent&) {
    km::Scrollbar* bar = m_Scrollbar.Get();
    if (!bar) return;
    // A value of 0.3 is above 0.125 but not above 0.375, so it goes to 0.25.
    const float v = bar->GetValue();
    if (v <= 0.125f)
        targetValue = 0.0f;
    else if (v <= 0.375f)
        targetValue = 0.25f;
    else if (v <= 0.625f)
        targetValue = 0.5f;
    else if (v <= 0.875f)
        targetValue = 0.75f;
    else
        targetValue = 1.0f;
    velocity = 0.0f;
    moving = true;
}

// Unlike OnPointerUp, this leaves velocity alone, so a click during a move carries the current
// speed into the new one.
void Test::OnButtonClick(int value) {
    switch (value) {
        case 1:
            targetValue = 0.0f;
            break;
        case 2:
            targetValue = 0.25f;
            break;
        case 3:
            targetValue = 0.5f;
            break;
        case 4:
            targetValue = 0.75f;
            break;
        case 5:
            targetValue = 1.0f;
            break;
        default:
            km::Log::Error("!!!!!");
            break;
    }
    moving = true;
}

void Test::Update() {
    km::Scrollbar* bar = m_Scrollbar.Get();
    if (!moving || !bar) return;
    const float v = bar->GetValue();
    // The damped value only creeps towards the stop, so the last step sets it exactly and ends the
    // move.
    if (std::abs(v - targetValue) < 0.01f) {
        bar->SetValue(targetValue);
        moving = false;
        return;
    }
    bar->SetValue(km::math::SmoothDamp(v, targetValue, velocity, SMOOTH_TIME,
                                       static_cast<float>(km::Time::DeltaTime())));
}

KM_COMPONENT(FollowingTest, "FollowingTest", km::Field("m_target", &FollowingTest::m_target));
KM_COMPONENT(ForceTest, "ForceTest", km::Field("force", &ForceTest::force));
KM_COMPONENT(QuaternionTest, "QuaternionTest");
KM_COMPONENT(EaseAimTest, "EaseAimTest");
KM_COMPONENT(Test, "Test", km::Field("m_Scrollbar", &Test::m_Scrollbar),
             km::Op("OnButtonClick", &Test::OnButtonClick));
