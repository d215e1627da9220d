#pragma once
// The state machine of the state-machine enemy (EnemyCtrl): a fixed array of states, one current.
//
//   AddState     stores the state at the next free index; a state beyond the array is ignored.
//   ChangeState  exits the current state and enters `index` (also when it is already current);
//                an index that holds no state logs one line and changes nothing.
//   OnStay       steps the current state; nothing before the first change.
//
// A state's entry may take a completion callback: with one, the animator's current state is
// captured and the callback fires once when the state has run for the captured length.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"

class EnemyCtrl;

class FSMStateBase {
public:
    FSMStateBase(km::Animator* animator, EnemyCtrl* owner) : mAnimator(animator), enemyCtrl(owner) {}
    virtual ~FSMStateBase() = default;

    km::Animator* mAnimator = nullptr;
    EnemyCtrl* enemyCtrl = nullptr;
    float stateLength = 0.0f;  // length of the animator state captured on entry
    bool isInitialized = false;
    std::function<void()> OnPlayComplete;
    bool isPlayedComplete = false;
    float time = 0.0f;
    glm::vec3 aniRot{1.0f};
    bool changeRot = false;

    virtual void OnEnter(std::function<void()> callBack);
    virtual void OnStay();
    virtual void OnExit();
    // Mirrors the animator's object on x (true) or restores it (false).
    void SetRot(bool isRot);

protected:
    void Capture();
};

class EnemyMove : public FSMStateBase {
public:
    using FSMStateBase::FSMStateBase;
    int32_t moveState = 0;
};

// Fires the trigger "Attack" repeatCount times (at least once), one captured length apart.
class EnemyAttack : public FSMStateBase {
public:
    using FSMStateBase::FSMStateBase;
    float attackInterval = 0.0f;
    int32_t repeatCount = 0;
    int32_t repeatIndex = 0;
    float intervalTime = 0.0f;
    float mTime = 0.0f;
    void OnEnter(std::function<void()> callBack) override;
    void OnStay() override;
    void OnExit() override;
};

// Sets "StateIndex" 11 for a crouch, 12 for a jump (and moves forward while jumping).
class EnemyAction : public FSMStateBase {
public:
    using FSMStateBase::FSMStateBase;
    float Speed = 10.0f;
    void OnEnter(std::function<void()> callBack) override;
    void OnStay() override;
};

// Sets "StateIndex" 14 after a head kill, 13 after a body kill.
class EnemyDie : public FSMStateBase {
public:
    using FSMStateBase::FSMStateBase;
    void OnEnter(std::function<void()> callBack) override;
};

class EnemyInterimState : public FSMStateBase {
public:
    using FSMStateBase::FSMStateBase;
};

class FSMManager {
public:
    explicit FSMManager(int32_t stateCount)
        : allState(static_cast<size_t>(stateCount > 0 ? stateCount : 0)) {}

    std::vector<std::unique_ptr<FSMStateBase>> allState;
    int8_t curStateCount = -1;
    int8_t curStateIndex = -1;

    void AddState(std::unique_ptr<FSMStateBase> fsmState);
    void ChangeState(int32_t index, std::function<void()> callBack = nullptr);
    void OnStay();
    void DeleteState(int32_t index) {}
    FSMStateBase* Current() const;
};
