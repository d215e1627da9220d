/*
 * Runs a weapon through triggers on the arm animator and tells the rest of the game by broadcast
 * when the swing effects begin and end. Idle and Ready store their callbacks for UpdateAnimState
 * to fire when the matching state is reached. Fire depends on the state left by an earlier Aim,
 * because it is refused outside the aiming states.
 */
#include "shooting/arm/views/KnifeArmView.h"

#include <utility>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/events/Messenger.h"
#include "shooting/arm/views/ArmViewFields.h"

namespace {
// The part of "Fire" after which the swing effects stop.
constexpr float kSwingEnd = 0.1f;
}  // namespace

km::Animator* KnifeArmView::Arm(const char* command) const {
    km::Animator* arm = armAnimator.Get();
    if (!arm) km::Log::Errorf("KnifeArmView.{}: {} has no arm animator", command, GetGameObject()->GetName());
    return arm;
}

void KnifeArmView::UpdateAnimState() {
    // Fetched without Arm(), whose error line would otherwise repeat on each watched frame.
    km::Animator* arm = armAnimator.Get();
    if (!arm) return;
    if (InState(arm, "Idle")) {
        arm->ResetTrigger("Idle");
        arm->ResetTrigger("Ready");
        FireOnce(onShootIdleOnce);
    }
    if (InState(arm, "Ready")) {
        // Only the arm animator has been checked here, so the receiver must be ready for a null
        // weapon animator.
        FireOnce(onFillAfterReady, gunAnimator.Get(), "Ready");
        arm->ResetTrigger("Ready");
        arm->ResetTrigger("Reload");
        FireOnce(onReadyOnce);
    }
    const km::AnimatorStateInfo info = arm->GetCurrentStateInfo(0);
    // The test stays true for the rest of the state, so the message repeats: in a state 0.5 s long
    // it starts at 0.05 s. Listeners must accept it many times per swing.
    if (info.IsName("Fire") && info.normalizedTime >= kSwingEnd) km::Messenger::Broadcast("STOP_MOVE_ARM");
}

void KnifeArmView::Idle(Callback onIdleOnce) {
    onShootIdleOnce = std::move(onIdleOnce);
    km::Animator* arm = Arm("Idle");
    if (!arm) return;
    arm->SetTrigger("Idle");
    // Drops a shot that was requested but not yet taken up.
    arm->ResetTrigger("Fire");
}

void KnifeArmView::Ready(Callback onceCallback, ReadyCallback fillAfterReady) {
    onReadyOnce = std::move(onceCallback);
    onFillAfterReady = std::move(fillAfterReady);
    if (km::Animator* arm = Arm("Ready")) arm->SetTrigger("Ready");
}

void KnifeArmView::Aim() {
    km::Animator* arm = Arm("Aim");
    if (!arm) return;
    arm->SetTrigger("Aim");
    km::Messenger::Broadcast("STOP_MOVE_ARM");
}

void KnifeArmView::Fire() {
    // isAiming() also covers the states "Fire" and "Reload", so a shot is accepted there too. The
    // unchecked pointer below relies on this test failing without an arm animator.
    if (!isAiming()) return;
    km::Animator* arm = armAnimator.Get();
    arm->ResetTrigger("Aim");
    arm->SetTrigger("Fire");
    km::Messenger::Broadcast("BEGIN_MOVE_ARM");
    km::Messenger::Broadcast("STOP_BREATH_NOISE");
}

void KnifeArmView::Reload(Callback) {
    if (km::Animator* arm = Arm("Reload")) arm->SetTrigger("Reload");
}

bool KnifeArmView::isAiming() const {
    const km::Animator* arm = Arm("isAiming");
    return InState(arm, "Aim") || InState(arm, "Fire") || InState(arm, "Reload");
}

bool KnifeArmView::isFiring() const {
    return InState(Arm("isFiring"), "Fire");
}

bool KnifeArmView::isIdle() const {
    return InState(Arm("isIdle"), "Idle");
}

float KnifeArmView::GetAnimLen(std::string_view clipName) const {
    const km::Animator* arm = Arm("GetAnimLen");
    return arm ? arm->GetClipLength(clipName) : 0.0f;
}

KM_COMPONENT(KnifeArmView, "KnifeArmView", KM_ARM_VIEW_FIELDS(KnifeArmView),
             km::Field("knifes", &KnifeArmView::knifes));
