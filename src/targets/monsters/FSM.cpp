/*
 * Steps a monster through states that time themselves against the animator. A change runs OnExit
 * on the old state before OnEnter on the new one, and that exit clears the timers and flags the
 * next entry starts from. Between changes, OnStay adds up frame time. The states take their input
 * from fields of the owner, such as repeatCount and dieState, so those have to be set before
 * ChangeState.
 */
#include "targets/monsters/FSM.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "targets/monsters/EnemyCtrl.h"

namespace {
float FrameTime() {
    return static_cast<float>(km::Time::DeltaTime());
}
}  // namespace

void FSMStateBase::Capture() {
    // Without an animator the length is 0, so a waiting callback fires on the first OnStay.
    stateLength = mAnimator ? mAnimator->GetCurrentStateInfo(0).length : 0.0f;
}

void FSMStateBase::OnEnter(std::function<void()> callBack) {
    OnPlayComplete = std::move(callBack);
    // The length is read once per stay and only when a callback waits for it; OnExit clears the
    // flag so that the next entry measures again.
    if (OnPlayComplete && !isInitialized) {
        Capture();
        isInitialized = true;
    }
}

void FSMStateBase::OnStay() {
    if (!OnPlayComplete || isPlayedComplete) return;
    time += FrameTime();
    // With a length of 1.2 and frames of 0.5 s the sums are 0.5, 1.0 and 1.5, so the callback
    // fires on the third frame. The flag then blocks it until OnExit.
    if (time >= stateLength) {
        isPlayedComplete = true;
        OnPlayComplete();
    }
}

void FSMStateBase::OnExit() {
    time = 0.0f;
    isPlayedComplete = false;
    OnPlayComplete = nullptr;
    isInitialized = false;
}

void FSMStateBase::SetRot(bool isRot) {
    if (!mAnimator) return;
    km::Transform& t = mAnimator->GetTransform();
    if (isRot) {
        aniRot = t.GetLocalScale();
        t.SetLocalScale({-aniRot.x, aniRot.y, aniRot.z});
        changeRot = true;
    } else if (changeRot) {
        // Restoring before any mirroring would write the initial (1, 1, 1) of aniRot over the
        // object's own scale, hence the changeRot test.
        t.SetLocalScale(aniRot);
    }
}

void EnemyAttack::OnEnter(std::function<void()> callBack) {
    // OnStay re-enters with nullptr for each repeat, after setting isInitialized; the test keeps
    // that from overwriting the callback of the first entry.
    if (!isInitialized) OnPlayComplete = std::move(callBack);
    repeatCount = enemyCtrl ? enemyCtrl->repeatCount : 0;
    repeatIndex += 1;
    Capture();
    attackInterval =
        stateLength * static_cast<float>(repeatCount) + (enemyCtrl ? enemyCtrl->attackInterval : 0.0f);
    if (mAnimator) mAnimator->SetTrigger("Attack");
}

void EnemyAttack::OnStay() {
    // repeatIndex is already 1 after the first entry. With repeatCount 3 and a length of 0.5, the
    // trigger fires on entry and after about 0.5 and 1.0 s; then repeatIndex is 3 and the repeats
    // end.
    if (repeatIndex < repeatCount) {
        mTime += FrameTime();
        if (mTime >= stateLength) {
            mTime = 0.0f;
            isInitialized = true;
            OnEnter(nullptr);
        }
    }
    intervalTime += FrameTime();
    if (intervalTime >= attackInterval) intervalTime = 0.0f;
}

void EnemyAttack::OnExit() {
    FSMStateBase::OnExit();
    mTime = 0.0f;
    attackInterval = 0.0f;
    repeatCount = 0;
    repeatIndex = 0;
    intervalTime = 0.0f;
    if (mAnimator) mAnimator->ResetTrigger("Attack");
}

void EnemyAction::OnEnter(std::function<void()> callBack) {
    FSMStateBase::OnEnter(std::move(callBack));
    const auto action = enemyCtrl ? enemyCtrl->actionState : EnemyCtrl::ActionState::None;
    if (action == EnemyCtrl::ActionState::ActionCrouch) {
        if (mAnimator) mAnimator->SetInteger("StateIndex", 11);
    } else if (action == EnemyCtrl::ActionState::ActionJump) {
        if (mAnimator) mAnimator->SetInteger("StateIndex", 12);
    } else {
        km::Log::Info("exist error state");
    }
}

void EnemyAction::OnStay() {
    FSMStateBase::OnStay();
    if (enemyCtrl && enemyCtrl->actionState == EnemyCtrl::ActionState::ActionJump) {
        km::Transform& t = enemyCtrl->GetTransform();
        // This moves the owner's object, not the animator's. At the default Speed of 10, a 0.02 s
        // frame covers 0.2 units.
        t.Translate(t.Forward() * Speed * FrameTime());
    }
}

void EnemyDie::OnEnter(std::function<void()> callBack) {
    FSMStateBase::OnEnter(std::move(callBack));
    const auto die = enemyCtrl ? enemyCtrl->dieState : EnemyCtrl::HitPos::None;
    if (die == EnemyCtrl::HitPos::HitBody) {
        if (mAnimator) mAnimator->SetInteger("StateIndex", 14);
    } else if (die == EnemyCtrl::HitPos::HitHead) {
        if (mAnimator) mAnimator->SetInteger("StateIndex", 13);
    } else if (die == EnemyCtrl::HitPos::None) {
        km::Log::Info("shoot data errror");
    }
}

void FSMManager::AddState(std::unique_ptr<FSMStateBase> fsmState) {
    // curStateCount is the index of the last stored state. In an array of 5 the fifth state lands
    // at index 4; a sixth would need index 5, so it is dropped and destroyed with its unique_ptr.
    if (curStateCount + 1 >= static_cast<int32_t>(allState.size())) return;
    curStateCount = static_cast<int8_t>(curStateCount + 1);
    allState[static_cast<size_t>(curStateCount)] = std::move(fsmState);
}

FSMStateBase* FSMManager::Current() const {
    if (curStateIndex < 0 || curStateIndex >= static_cast<int32_t>(allState.size())) return nullptr;
    return allState[static_cast<size_t>(curStateIndex)].get();
}

void FSMManager::ChangeState(int32_t index, std::function<void()> callBack) {
    // Checked before the exit below, so a bad index leaves the current state running.
    if (index < 0 || index >= static_cast<int32_t>(allState.size()) ||
        !allState[static_cast<size_t>(index)]) {
        km::Log::Warningf("FSMManager ChangeState: no state at index {}", index);
        return;
    }
    if (FSMStateBase* cur = Current()) cur->OnExit();
    // Set before OnEnter, so Current() already answers the new state during its entry.
    curStateIndex = static_cast<int8_t>(index);
    allState[static_cast<size_t>(index)]->OnEnter(std::move(callBack));
}

void FSMManager::OnStay() {
    if (FSMStateBase* cur = Current()) cur->OnStay();
}
