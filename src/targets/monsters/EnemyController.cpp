/*
 * Moves a monster by setting destinations on its navigation agent and testing each frame how near
 * it has come. Init has to run first, since it binds the target and draws the path; MonsterActive
 * then starts the walk. Two flags hold the phase, isPathFinding for waypoints and
 * isAttackPathfinding for attack points. A step clears its flag before asking the skill
 * controller, so a skill that takes over leaves the walk halted until ResumePathfinding sets a
 * flag again. enterAttackState and isAttendPoint record how far the walk got and tell
 * ResumePathfinding which list to continue on.
 */
#include "targets/monsters/EnemyController.h"

#include <string>

#include "battle/match/ShootMediator.h"
#include "battle/view/BaseShootView.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "frame/sound/SoundController.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "modes/rooms/BaseRoomInfo.h"
#include "modes/rooms/BattleRoomDoorCtrl.h"
#include "modes/rooms/BattleRoomManager.h"
#include "shooting/aim/AimController.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/shooter/Shooter.h"
#include "targets/model/TargetObject.h"
#include "targets/monsters/MonsterAnimController.h"
#include "targets/monsters/SkillController.h"

KM_COMPONENT(EnemyController, "EnemyController", km::Field("navMeshAgent", &EnemyController::navMeshAgent),
             km::Field("minDistance", &EnemyController::minDistance),
             km::Field("hpBarPos", &EnemyController::hpBarPos),
             km::Field("mPauseTime", &EnemyController::mPauseTime),
             km::Field("duration", &EnemyController::duration));

namespace {

constexpr float kReachDistance = 4.0f;
constexpr double kStuckWindow = 3.0;
constexpr float kStuckDistance = 0.5f;

// One shared empty list, so that the accessors can return a reference even when there is no path.
const PathPoints& NoPoints() {
    static const PathPoints empty;
    return empty;
}

// Depth-first search that tests the node itself before its children, so the first match in that
// order wins; null when no name matches.
km::Transform* FindDeep(km::Transform* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->GetGameObject() && node->GetGameObject()->GetName() == name) return node;
    for (int i = 0; i < node->GetChildCount(); ++i)
        if (km::Transform* hit = FindDeep(node->GetChild(i), name)) return hit;
    return nullptr;
}

// Follows target, match, view and shooter, and gives null as soon as one link is missing.
Shooter* MatchShooter(const TargetObject* target) {
    ShootMediator* match = target ? target->mediator() : nullptr;
    BaseShootView* view = match ? match->baseView.Get() : nullptr;
    return view ? view->shooter.Get() : nullptr;
}

}  // namespace

const PathPoints& EnemyController::PathPointList() const {
    return mPath ? mPath->waypoints : NoPoints();
}

const PathPoints& EnemyController::attackPoints() const {
    return mPath ? mPath->attackPoints : NoPoints();
}

// A pending path counts as moving, because the velocity can still be zero while the route is being
// computed.
bool EnemyController::IsMoving() const {
    const km::NavMeshAgent* agent = navMeshAgent.Get();
    return agent && agent->IsEnabled() && (agent->pathPending() || agent->velocity() != glm::vec3(0.0f));
}

// The agent moves the object but must not turn it: FaceToPlayer sets the rotation itself and would
// otherwise compete with the agent.
void EnemyController::Awake() {
    if (km::NavMeshAgent* agent = navMeshAgent.Get()) agent->updateRotation = false;
}

// `targetObject` must not be null, as it is dereferenced without a test. The room has to be set in
// BattleRoomManager beforehand, or no path is chosen. Time and position are sampled here so that
// the first stuck test measures from the binding.
void EnemyController::Init(TargetObject* targetObject, int32_t round) {
    targetObj = targetObject;
    mLastUpdateTime = static_cast<float>(km::Time::RealTime());
    mLastPos = GetTransform().GetPosition();
    if (km::NavMeshAgent* agent = navMeshAgent.Get()) agent->speed = targetObject->MoveSpeed;
    InitPathInfo(targetObject, round);
    Shooter* shooter = MatchShooter(targetObject);
    mPlayerAim = shooter ? shooter->aimCtrl.Get() : nullptr;
}

void EnemyController::InitPathInfo(TargetObject* targetObject, int32_t round) {
    BaseRoomInfo* room = BattleRoomManager::Instance().roomInfo;
    if (!room) {
        km::Log::Info("enemyController InitPathInfo BaseRoomInfo is null");
        return;
    }
    if (room->allPaths.empty()) {
        km::Log::Info("enemyController InitPathInfo paths.Count is 0");
        return;
    }
    const int32_t num = targetObject->monsterPathType;
    if (num <= 0) return;
    const auto kind = targetObject->monsterType();
    if (kind == Global::MonsterType::Box || kind == Global::MonsterType::Blast) {
        std::vector<EnemyPathfinding*>& free = room->GetAllBoxPaths(num);
        if (free.empty()) {
            km::Log::Infof("EnemyController InitPathInfo no found path for box:{}", num);
            return;
        }
        mPath = free[km::Random::Global().Range(0, static_cast<int>(free.size()))];
        // Taking the path out of the free ones keeps a later box from drawing it again. The
        // pointer is copied to mPath first, since the removal may change the list that `free`
        // refers to.
        room->RemoveBoxPath(num, mPath);
        return;
    }
    auto it = room->allPaths.find(num);
    if (it != room->allPaths.end() && !it->second.empty())
        mPath = it->second[km::Random::Global().Range(0, static_cast<int>(it->second.size()))];
    else
        km::Log::Infof("EnemyController InitPathInfo pathNum is not exist:{}", num);
    if (!mPath) return;
    mPath->AddMoveTime(round, targetObject->passDoorTime);
}

// The begin skill's answer is not used, so the walk to waypoint 0 starts either way. A path
// without waypoints ends the method before the appearance sound.
void EnemyController::MonsterActive() {
    if (isInit) return;
    if (mPath) {
        if (BattleRoomDoorCtrl* door = mPath->roomDoor.Get()) {
            ShootMediator* match = targetObj ? targetObj->mediator() : nullptr;
            door->OnOpenTheDoor(match && match->CurPlayer ? match->CurPlayer->curRound : 0);
        }
    }
    isPathFinding = true;
    isInit = true;
    if (targetObj) {
        if (SkillController* skills = targetObj->SkillCtrl.Get()) skills->UseBeginSkill();
    }
    if (PathPointList().empty()) return;
    WalkTo(PathPointList(), 0, true);
    if (targetObj && !targetObj->ShowSound.empty() && SoundController::IsSoundOn())
        Qel::Sound::SoundManager::Instance().Play(targetObj->ShowSound, Qel::Sound::MuteType::SoundEff, false,
                                                  1.0f);
}

// Boxes do not walk: the target is put straight on the first waypoint.
void EnemyController::BoxActive() {
    if (!mPath || PathPointList().empty() || !targetObj) return;
    if (const PathPointInfo* first = PathPointList().front().Get())
        targetObj->SetPos(first->postion(), false);
}

// Changes the speed only of a monster already moving; zero and negative speeds are ignored.
void EnemyController::ResetMoveSpeed(float speed) {
    km::NavMeshAgent* agent = navMeshAgent.Get();
    if (speed > 0.0f && agent && IsMoving()) agent->speed = speed;
}

void EnemyController::Update() {
    if (!targetObj || targetObj->IsDead) return;
    km::NavMeshAgent* agent = navMeshAgent.Get();
    if (!agent) return;
    if (mIsPause) {
        mPauseDeltaTime += static_cast<float>(km::Time::DeltaTime());
        if (mPauseDeltaTime >= mPauseTime) {
            SkillController* skills = targetObj->SkillCtrl.Get();
            // A skill in progress keeps the agent stopped, but the pause itself still ends below.
            if (agent->isStopped && (!skills || !skills->IsLaunchSkill())) agent->isStopped = false;
            mPauseDeltaTime = 0.0f;
            mIsPause = false;
            MonsterAnimController* anim = targetObj->AnimCtrl.Get();
            if (anim && mIsInterrup) anim->ResumeAction();
        }
    }
    // In this order, a monster that arrives at its last waypoint can have its first attack point
    // examined in the same frame.
    WaypointStep();
    AttackPointStep();
}

// Takes a new sample only when more than 3 s have passed since the last one, and answers false in
// between. With a sample at 10.0 s, the next falls just after 13.0 s: having moved 0.4 counts as
// stuck, exactly 0.5 does not. Callers treat stuck like arrival, so a blocked monster goes on to
// its next point.
bool EnemyController::StuckTest() {
    const double now = km::Time::RealTime();
    if (now - mLastUpdateTime <= kStuckWindow) return false;
    const glm::vec3 pos = GetTransform().GetPosition();
    const bool stuck = glm::distance(pos, mLastPos) < kStuckDistance;
    mLastUpdateTime = static_cast<float>(now);
    mLastPos = pos;
    return stuck;
}

void EnemyController::StopAgentAndMove() {
    if (km::NavMeshAgent* agent = navMeshAgent.Get()) agent->isStopped = true;
    if (MonsterAnimController* anim = targetObj ? targetObj->AnimCtrl.Get() : nullptr) anim->StopMove();
}

void EnemyController::WaypointStep() {
    const PathPoints& points = PathPointList();
    if (!isPathFinding || points.empty()) return;
    const bool stuck = StuckTest();
    // A missing point is never near, so only the stuck test carries the walk past it.
    const PathPointInfo* point =
        index >= 0 && index < static_cast<int32_t>(points.size()) ? points[index].Get() : nullptr;
    const bool near =
        point && glm::distance(GetTransform().GetPosition(), point->postion()) <= kReachDistance;
    if (!near && !stuck) return;
    // Cleared before the choices below, so that an early return leaves the monster halted.
    isPathFinding = false;
    StopAgentAndMove();
    SkillController* skills = targetObj->SkillCtrl.Get();
    if (index >= maxIndex()) {
        isAttendPoint = true;
        // isAttendPoint is already set when a skill takes over here, so ResumePathfinding goes on
        // to an attack point and not back to the last waypoint.
        if (skills && (skills->UseEndSkill() || skills->UseExceptAttackSkill())) return;
        if (attackPoints().empty()) return;
        isAttackPathfinding = true;
        enterAttackState = true;
        attackPointIndex = km::Random::Global().Range(0, static_cast<int>(attackPoints().size()));
        WalkTo(attackPoints(), attackPointIndex, true);
        return;
    }
    // Advanced before the skill is asked, so a resumed walk heads for the next point. With four
    // waypoints, reaching point 0 sets index 1 and asks nothing, reaching point 1 sets index 2 and
    // asks, and reaching point 3 takes the branch above because maxIndex() is 3.
    index += 1;
    if (index >= 2 && skills && skills->UseExceptAttackSkill()) return;
    WalkTo(points, index, true);
    isPathFinding = true;
}

void EnemyController::AttackPointStep() {
    const PathPoints& points = attackPoints();
    if (!isAttackPathfinding || points.empty()) return;
    const bool stuck = StuckTest();
    const PathPointInfo* point =
        attackPointIndex >= 0 && attackPointIndex < static_cast<int32_t>(points.size())
            ? points[attackPointIndex].Get()
            : nullptr;
    const bool near =
        point && glm::distance(GetTransform().GetPosition(), point->postion()) <= kReachDistance;
    if (!near && !stuck) return;
    isAttackPathfinding = false;
    StopAgentAndMove();
    SkillController* skills = targetObj->SkillCtrl.Get();
    // Without a skill controller the monster stays at the first attack point it reaches.
    if (!skills) return;
    // Without a shooter, playerPos keeps its previous value.
    if (Shooter* shooter = MatchShooter(targetObj)) playerPos = shooter->GetPlayerTargetPos();
    const bool attacked = skills->UseAttackSkill(playerPos);
    // The size test also protects RandomNextPoint, which needs a second point to choose.
    if (points.size() > 1 && !attacked) {
        attackPointIndex = RandomNextPoint();
        WalkTo(points, attackPointIndex, true);
        isAttackPathfinding = true;
        // WalkTo has already released the agent unless the drawn entry holds no point. In that
        // case the monster keeps its old destination until the stuck test leads to another draw.
        if (km::NavMeshAgent* agent = navMeshAgent.Get()) agent->isStopped = false;
    }
}

// Draws until the result differs from the current index, so the list must hold at least two
// points; both callers check this.
int32_t EnemyController::RandomNextPoint() const {
    const int n = static_cast<int>(attackPoints().size());
    int32_t next = attackPointIndex;
    while (next == attackPointIndex)
        next = km::Random::Global().Range(0, n);
    return next;
}

// Does nothing when the agent is already stopped, so a pause cannot be laid over a stop made for a
// skill and then release it early.
void EnemyController::PauseMoving(int32_t interrupt) {
    km::NavMeshAgent* agent = navMeshAgent.Get();
    if (!agent || agent->isStopped) return;
    agent->isStopped = true;
    mIsPause = true;
    // Restarts the stuck window, so that standing still for the default pause of 0.5 s is not at
    // once taken for being stuck.
    mLastUpdateTime = static_cast<float>(km::Time::RealTime());
    MonsterAnimController* anim = targetObj ? targetObj->AnimCtrl.Get() : nullptr;
    if (interrupt > 0 && anim) {
        mIsInterrup = true;
        anim->PauseAction();
    }
}

// Continues among the attack points if that phase has begun, draws a first attack point if the
// waypoints are done, and otherwise heads for the current waypoint. The speed applies only in the
// last two cases, where 0 means the target's MoveSpeed.
void EnemyController::ResumePathfinding(bool play, float speed) {
    const PathPoints& attack = attackPoints();
    if (enterAttackState) {
        isAttackPathfinding = true;
        if (attack.size() >= 2) {
            attackPointIndex = RandomNextPoint();
            WalkTo(attack, attackPointIndex, play);
        } else if (attack.size() == 1) {
            attackPointIndex = 0;
            WalkTo(attack, 0, play);
        }
        return;
    }
    if (km::NavMeshAgent* agent = navMeshAgent.Get())
        agent->speed = speed != 0.0f ? speed : (targetObj ? targetObj->MoveSpeed : agent->speed);
    if (isAttendPoint) {
        if (attack.empty()) return;
        isAttackPathfinding = true;
        enterAttackState = true;
        attackPointIndex = km::Random::Global().Range(0, static_cast<int>(attack.size()));
        WalkTo(attack, attackPointIndex, play);
        return;
    }
    isPathFinding = true;
    WalkTo(PathPointList(), index, play);
}

// Keeps index, isAttendPoint and enterAttackState, so ResumePathfinding can continue from the same
// place.
void EnemyController::StopPathfinding() {
    isPathFinding = false;
    isAttackPathfinding = false;
    if (km::NavMeshAgent* agent = navMeshAgent.Get()) agent->isStopped = true;
    if (MonsterAnimController* anim = targetObj ? targetObj->AnimCtrl.Get() : nullptr) anim->StopMove();
}

// With both phase flags off, neither step acts again unless something restarts the walk.
void EnemyController::OnDie() {
    if (km::NavMeshAgent* agent = navMeshAgent.Get()) agent->isStopped = true;
    isPathFinding = false;
    isAttackPathfinding = false;
    if (MonsterAnimController* anim = targetObj ? targetObj->AnimCtrl.Get() : nullptr) anim->StopMove();
}

// False means that the index is out of range or the entry holds no point; the agent's destination
// is then left as it was.
bool EnemyController::WalkTo(const PathPoints& list, int32_t i, bool play) {
    if (i < 0 || i >= static_cast<int32_t>(list.size())) return false;
    const PathPointInfo* point = list[i].Get();
    if (!point) return false;
    SetTrackTarget(point->postion(), play);
    return true;
}

void EnemyController::SetTrackTarget(const glm::vec3& endPos, bool play) {
    if (km::NavMeshAgent* agent = navMeshAgent.Get()) {
        agent->isStopped = false;
        agent->SetDestination(endPos);
    }
    MonsterAnimController* anim = targetObj ? targetObj->AnimCtrl.Get() : nullptr;
    // Effect and sound accompany the move animation, so they start only when PlayMove returns
    // true. A non-null `anim` also proves that targetObj is set, which the lines below rely on.
    if (!play || !anim || !anim->PlayMove()) return;
    if (!targetObj->MoveEffect.empty()) {
        km::GameObject* shape = targetObj->m_objShape.Get();
        // The attach node passed is null when there is no shape or no node of that name.
        anim->PlayMoveEffect(targetObj->MoveEffect,
                             shape ? FindDeep(&shape->GetTransform(), targetObj->MoveEffectAttach) : nullptr);
    }
    if (!targetObj->MoveSound.empty()) anim->PlayAnimSound(targetObj->MoveSound);
}

km::Routine EnemyController::FaceToPlayer() {
    if (km::NavMeshAgent* agent = navMeshAgent.Get()) agent->updateRotation = false;
    km::Transform& self = GetTransform();
    const glm::quat start = self.GetRotation();
    // Read once, so the turn does not follow a player who moves meanwhile. Without an aim
    // controller the world origin is used.
    const glm::vec3 center = mPlayerAim ? mPlayerAim->GetPlayerCenter() : glm::vec3(0.0f);
    glm::vec3 along = self.GetPosition() - center;
    // Dropping the height difference keeps the monster upright.
    along.y = 0.0f;
    const glm::quat end = km::math::LookRotation(along);
    float t = 0.0f;
    while (t < 1.0f) {
        self.SetRotation(km::math::Slerp(start, end, t));
        // `t` is the share of the turn done: with a duration of 0.3 s and frames of 0.03 s it
        // grows by 0.1 a frame.
        t += static_cast<float>(km::Time::DeltaTime()) / duration;
        co_await km::NextFrame{};
    }
}
