/*
 * Resets animator parameters on entry: each named state clears its own bool, which then stays
 * false until it is set again, and entering the state machine clears both and zeroes the counter.
 * Each write first checks that the controller has the parameter.
 */
#include "targets/effects/TargetBaseAnimatorManager.h"

namespace {

void SetBoolIfAny(km::Animator& a, std::string_view name, bool value) {
    if (a.HasParameter(name)) a.SetBool(name, value);
}

}  // namespace

void TargetBaseAnimatorManager::OnStateEnter(km::Animator& animator, const km::AnimatorStateInfo& info) {
    if (info.IsName("Admission")) SetBoolIfAny(animator, "PlayAdmission", false);
    if (info.IsName("HitBack")) SetBoolIfAny(animator, "PlayHitBack", false);
}

void TargetBaseAnimatorManager::OnStateMachineEnter(km::Animator& animator) {
    if (animator.HasParameter("HitCount")) animator.SetInteger("HitCount", 0);
    SetBoolIfAny(animator, "PlayAdmission", false);
    SetBoolIfAny(animator, "PlayHitBack", false);
}

KM_STATE_BEHAVIOUR(TargetBaseAnimatorManager, "TargetBaseAnimatorManager");
