/*
 * Runs an enemy through a state machine that Update ticks until death. Start has to come first, as
 * it fetches the agent and builds the states. While isFindingPath is set, AttackDetection and hit
 * look for a clear line to playerPos; finding one stops the agent and enters the attack state, and
 * SetNextPathPoint goes back to walking. death switches to the die state when the hit zone is not
 * 0, and drops the weapon and defence parts.
 */
#include "targets/monsters/EnemyCtrl.h"

#include <array>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "shooting/record/ShootData.h"

KM_COMPONENT(EnemyCtrl, "EnemyCtrl", km::Field("mAnimator", &EnemyCtrl::mAnimator),
             km::Field("attackInterval", &EnemyCtrl::attackInterval),
             km::Field("repeatCount", &EnemyCtrl::repeatCount),
             km::Field("weaponTrans", &EnemyCtrl::weaponTrans),
             km::Field("defenseTrans", &EnemyCtrl::defenseTrans),
             km::Field("playerPos", &EnemyCtrl::playerPos),
             km::Field("angleOfView", &EnemyCtrl::angleOfView));

namespace {
// Angle in degrees, from 0 to 180. A zero vector gives 0, which callers take as facing the target.
// The clamp is needed because rounding can push the cosine just past 1, where acos returns NaN.
float AngleDeg(const glm::vec3& a, const glm::vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la <= 0.0f || lb <= 0.0f) return 0.0f;
    return glm::degrees(std::acos(glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}
}  // namespace

void EnemyCtrl::Start() {
    navAgent = GetGameObject()->GetComponent<km::NavMeshAgent>();
    km::Animator* anim = mAnimator.Get();
    // Null until this point, which is why the methods that change state test the pointer first.
    fsmManager = std::make_unique<FSMManager>(static_cast<int32_t>(EnemyStateAni::MaX));
    fsmManager->AddState(std::make_unique<EnemyMove>(anim, this));
    fsmManager->AddState(std::make_unique<EnemyAttack>(anim, this));
    auto action = std::make_unique<EnemyAction>(anim, this);
    action->Speed = 10.0f;
    fsmManager->AddState(std::move(action));
    fsmManager->AddState(std::make_unique<EnemyDie>(anim, this));
    fsmManager->AddState(std::make_unique<EnemyInterimState>(anim, this));
}

void EnemyCtrl::Update() {
    if (!isDie && fsmManager) fsmManager->OnStay();
}

// Taking the enemy's own height makes the direction to the player horizontal, so a height
// difference affects neither the view angle nor the ray.
glm::vec3 EnemyCtrl::PlayerPointAtOwnHeight() const {
    return {playerPos.x, GetTransform().GetPosition().y, playerPos.z};
}

void EnemyCtrl::SeePlayerAndAttack() {
    isFindingPath = false;
    StopImmediate();
    EnterAttack();
}

// Unlike AttackDetection, this ignores the view angle and attackEnable, so a hit from behind can
// also start an attack if the line is clear.
float EnemyCtrl::hit(ShootResult* sr, ShootData* data, int life) {
    if (!sr || life <= 0 || !isFindingPath) return 0.0f;
    const glm::vec3 to = PlayerPointAtOwnHeight() - GetTransform().GetPosition();
    if (CheckObstacle(to, glm::length(to))) SeePlayerAndAttack();
    return 0.0f;
}

float EnemyCtrl::death(ShootResult* sr, ShootData* data) {
    if (!sr) return 0.0f;
    isFindingPath = false;
    StopImmediate();
    const int32_t zone = sr->hitScore;
    if (zone == 0) {
        km::Log::Infof("shoot data error+Score:{}", zone);
    } else {
        // dieState is set before the state change, so it is in place when the die state is
        // entered. A zone other than 0, 1 or 2 still enters that state with dieState unchanged.
        if (zone == 1) dieState = HitPos::HitBody;
        if (zone == 2) dieState = HitPos::HitHead;
        if (fsmManager) fsmManager->ChangeState(static_cast<int32_t>(EnemyStateAni::Die));
    }
    OnDie();
    // From here on Update no longer ticks the state machine.
    isDie = true;
    return 5.0f;
}

// Undoes the stop made by StopImmediate but sets no destination; that is the job of
// SetTrackTarget. Attacking on sight is enabled when index reaches 2.
void EnemyCtrl::SetNextPathPoint() {
    actionState = ActionState::None;
    if (fsmManager) fsmManager->ChangeState(static_cast<int32_t>(EnemyStateAni::Move));
    index += 1;
    if (index == 2) attackEnable = true;
    isFindingPath = true;
    if (navAgent) navAgent->isStopped = false;
}

void EnemyCtrl::EnterAttack() {
    if (fsmManager) fsmManager->ChangeState(static_cast<int32_t>(EnemyStateAni::Attack));
}

void EnemyCtrl::AttackDetection() {
    if (!isFindingPath || !attackEnable) return;
    const km::Transform& t = GetTransform();
    const glm::vec3 to = PlayerPointAtOwnHeight() - t.GetPosition();
    // angleOfView is measured to either side of forward, so 60 covers a cone of 120 degrees. The
    // angle is tested first, which spares the raycast for a player out of view.
    if (AngleDeg(t.Forward(), to) <= angleOfView && CheckObstacle(to, glm::length(to))) SeePlayerAndAttack();
}

// True means the line is clear. One collider tagged neither "Monster" nor "miss" is enough to
// block it, in whatever order the hits arrive. A zero direction counts as clear and must return
// early, since it cannot be normalized.
bool EnemyCtrl::CheckObstacle(const glm::vec3& direction, float distance) const {
    if (glm::length(direction) <= 0.0f) return true;
    std::array<km::PhysicsHit, 64> hits;
    const int n =
        km::Physics::RaycastAll(GetTransform().GetPosition(), glm::normalize(direction), distance, hits);
    for (int i = 0; i < n; ++i) {
        const km::Collider* c = hits[static_cast<size_t>(i)].GetCollider();
        if (!c) continue;
        const km::GameObject* o = c->GetGameObject();
        if (!o->CompareTag("Monster") && !o->CompareTag("miss")) return false;
    }
    return true;
}

void EnemyCtrl::StopImmediate() {
    if (!navAgent) return;
    // Replacing the destination drops the old goal, so the agent does not head back to it when
    // isStopped is cleared later.
    navAgent->SetDestination(GetTransform().GetPosition());
    navAgent->isStopped = true;
}

EnemyCtrl::AttackState EnemyCtrl::GetAttack() const {
    const km::Transform& t = GetTransform();
    glm::vec3 to = playerPos - t.GetPosition();
    glm::vec3 flat = to;
    flat.y = 0.0f;
    // The small margin keeps an angle of 30 degrees from failing through rounding. Beyond it, the
    // sign of the dot product with the right axis picks the side: a player 90 degrees to the right
    // gives a positive value.
    if (AngleDeg(t.Forward(), flat) <= 30.0f + 1e-4f) return AttackState::StandAttackFront;
    return glm::dot(t.Right(), to) >= 0.0f ? AttackState::StandAttackSideRight
                                           : AttackState::StandAttackSideLeft;
}

void EnemyCtrl::LookAtPoint() {
    if (!lookAtPoint) return;
    km::Transform& t = GetTransform();
    glm::vec3 to = playerPos - t.GetPosition();
    to.y = 0.0f;
    if (glm::length(to) <= 0.0f) return;
    // Each call covers 1% of the angle that remains: under an unrotated parent, 90 degrees shrinks
    // by 0.9, then by 0.891. The step is per call, not per second, and the flag clears once less
    // than 0.1 degrees is left.
    t.SetLocalRotation(km::math::Slerp(t.GetLocalRotation(), km::math::LookRotation(to), 0.01f));
    if (AngleDeg(to, t.Forward()) < 0.1f) lookAtPoint = false;
}

// The target and callback are held by value, so they last across the suspended frames; `mTrans` is
// a plain pointer and must outlive the routine. The callback runs once the turn is finished, and
// not at all when `mTrans` is null.
km::Routine EnemyCtrl::RotateToward(glm::vec3 target, km::Transform* mTrans, bool isTowardZ,
                                    std::function<void()> callBack) {
    if (!mTrans) co_return;
    while (true) {
        glm::vec3 d = target - mTrans->GetPosition();
        d.y = 0.0f;
        const glm::vec3 axis = isTowardZ ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
        // When the target is straight above, below or at the object, the axis itself serves as
        // direction, which avoids normalizing a zero vector.
        const glm::quat want = glm::rotation(axis, glm::length(d) > 0.0f ? glm::normalize(d) : axis);
        mTrans->SetRotation(glm::normalize(
            glm::lerp(mTrans->GetRotation(), want, 2.0f * static_cast<float>(km::Time::DeltaTime()))));
        const glm::vec3 now = isTowardZ ? mTrans->Forward() : mTrans->Right();
        if (AngleDeg(d, now) <= 0.1f) break;
        co_await km::NextFrame{};
    }
    if (callBack) callBack();
}

void EnemyCtrl::PlayAttackFx() {
    km::GameObject* weapon = weaponTrans.Get();
    if (!weapon) return;
    if (!muzzleFound) {
        weapon->GetComponentsInChildren<km::ParticleSystem>(muzzleEffects, true);
        // Set even when nothing was found, so the children are searched only once; a weapon
        // assigned later does not refresh the list.
        muzzleFound = true;
    }
    for (km::ParticleSystem* fx : muzzleEffects)
        if (fx && fx->IsAlive()) fx->Play();
}

// Releases only the first child of the holder: its collider is enabled and its body made
// non-kinematic so that physics moves it, and it is detached so that it no longer follows the
// holder.
void EnemyCtrl::FreeFall(km::GameObject* trans) {
    if (!trans || trans->GetTransform().GetChildCount() == 0) return;
    km::Transform* first = trans->GetTransform().GetChild(0);
    km::GameObject* part = first->GetGameObject();
    if (auto* box = part->GetComponent<km::BoxCollider>()) box->SetEnabled(true);
    if (auto* body = part->GetComponent<km::Rigidbody>()) body->SetKinematic(false);
    first->SetParent(nullptr, true);
}

void EnemyCtrl::OnDie() {
    FreeFall(weaponTrans.Get());
    FreeFall(defenseTrans.Get());
}

void EnemyCtrl::SetTrackTarget(const glm::vec3& endPos) {
    if (navAgent) navAgent->SetDestination(endPos);
}
