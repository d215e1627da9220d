#pragma once
// EnemyCtrl: the behaviour of the state-machine enemy, whose body an animator drives. When it
// first runs it builds a machine of five states (Move, Attack, SpecialAction, Die, InterimState,
// indices 0 to 4, none current) and steps it every frame until the enemy dies.
//
//   walk      SetNextPathPoint is one walk step: Move, the agent goes, and sight checks are allowed
//             from the third step on (index reaches 2).
//   sight     a hit while walking, or AttackDetection within angleOfView, enters Attack when the
//             line to playerPos (at the enemy's height) meets only "Monster" and "miss" colliders.
//   death     by the hit's score zone: 1 (head) and 2 choose the Die animation ("StateIndex" 14
//             and 13); zone 0 logs and enters no state; the weapon and the shield drop either way;
//             the death lasts 5 s.
//
// In play nothing calls the walk, sight or muzzle operations (only the enemy's clips could), and
// playerPos is a template value.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "targets/behaviours/AnimationPlayer.h"
#include "targets/monsters/FSM.h"

namespace km {
class Animator;
class GameObject;
class NavMeshAgent;
class ParticleSystem;
class Transform;
}  // namespace km

class EnemyCtrl : public AnimationPlayer {
public:
    enum class EnemyStateAni : int32_t {
        Move = 0,
        Attack = 1,
        SpecialAction = 2,
        Die = 3,
        InterimState = 4,
        MaX = 5
    };
    enum class MoveState : int32_t {
        WalkFront,
        WalkSideRight,
        WalkSideLeft,
        RunFront,
        RunSideRight,
        RunSideLeft,
        JumpFront,
        JumpLeft,
        JumpRight
    };
    enum class DieState : int32_t { DieFront = 0, DieBack = 1 };
    enum class AttackState : int32_t {
        StandAttackFront = 0,
        StandAttackSideLeft = 1,
        StandAttackSideRight = 2
    };
    enum class AttackAction : int32_t { Stand = 0, Crouch = 1 };
    enum class ActionState : int32_t { None = 0, ActionJump = 1, ActionCrouch = 2, Max = 3 };
    enum class HitPos : int32_t { None = 0, HitHead = 1, HitBody = 2 };

    km::Handle<km::Animator> mAnimator;
    std::unique_ptr<FSMManager> fsmManager;
    km::NavMeshAgent* navAgent = nullptr;
    bool isDie = false;
    float minDistance = 5.0f;
    float attackInterval = 0.0f;
    int32_t repeatCount = 0;
    int32_t pathIndex = 0;
    km::Handle<km::GameObject> weaponTrans;
    km::Handle<km::GameObject> defenseTrans;
    int32_t index = -1;
    bool isFindingPath = false;
    float attackRadius = 0.0f;
    glm::vec3 playerPos{0.0f};
    float angleOfView = 10.0f;
    bool attackEnable = false;
    HitPos dieState = HitPos::None;
    ActionState actionState = ActionState::None;
    float walkSpeed = 0.0f;
    bool isRotate = false;
    bool lookAtPoint = false;

    void Start() override;
    void Update() override;

    float hit(ShootResult* sr, ShootData* data, int life) override;
    float death(ShootResult* sr, ShootData* data) override;

    void SetNextPathPoint();
    void EnterAttack();
    void AttackDetection();
    // Clear when the ray meets nothing, or only colliders tagged "Monster" or "miss".
    bool CheckObstacle(const glm::vec3& direction, float distance) const;
    void StopImmediate();
    AttackState GetAttack() const;
    void LookAtPoint();
    km::Routine RotateToward(glm::vec3 target, km::Transform* mTrans, bool isTowardZ,
                             std::function<void()> callBack);
    void PlayAttackFx();
    // The first child of `trans` falls: box collider on, body dynamic, detached keeping its pose.
    static void FreeFall(km::GameObject* trans);
    void OnDie();
    void SetTrackTarget(const glm::vec3& endPos);
    int32_t GetDamageValue(ShootResult* sr, int32_t m_life) const { return 1; }

private:
    glm::vec3 PlayerPointAtOwnHeight() const;
    void SeePlayerAndAttack();
    std::vector<km::ParticleSystem*> muzzleEffects;
    bool muzzleFound = false;
};
