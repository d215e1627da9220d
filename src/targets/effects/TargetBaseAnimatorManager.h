#pragma once
// TargetBaseAnimatorManager: the state behaviour that the animator controllers of targets carry to
// reset their parameters on entry.
//   - entering a state (after the animator's own enter handling): "Admission" sets the bool
//     "PlayAdmission" false, "HitBack" sets "PlayHitBack" false;
//   - entering its state machine (the animator's start and every reset): the int "HitCount" 0 and
//     both bools false;
//   - leaving its state machine: nothing of its own.
// A parameter the controller lacks is left alone (no warning).

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"

class TargetBaseAnimatorManager : public km::StateMachineBehaviour {
public:
    void OnStateEnter(km::Animator& animator, const km::AnimatorStateInfo& info) override;
    void OnStateMachineEnter(km::Animator& animator) override;
};
