#pragma once
// EnemyController: the path walker of a monster in a room of the actual-combat mode. Bound to its
// target by Init, it steers the object's navigation agent along its path's waypoints, then among
// the path's attack points, and asks the target's skill controller at fixed points whether a skill
// takes over (a yes leaves the monster stopped where it is; ResumePathfinding restarts it).
//
//   path choice   from BattleRoomManager's room: none, an empty path table or a path number of 0
//                 or less choose nothing (the first two log); box and blast monsters claim one
//                 free box path of their number; others draw one of their number (an unknown
//                 number logs and keeps the path chosen before) and record the round's door time.
//   activation    once: opens the path's door for the current round, asks the begin skill and
//                 walks to waypoint 0 (with the appearance sound).
//   each frame    (bound, target alive, agent present) the pause ends after mPauseTime of frame
//                 time; then the waypoint step and the attack-point step. A point is reached
//                 within 4, or when the monster is stuck: one test per 3 s of real time, shared by
//                 both steps, finds it moved less than 0.5. Leaving waypoint 1 and later asks
//                 UseExceptAttackSkill; the last waypoint asks UseEndSkill / UseExceptAttackSkill
//                 and then draws an attack point; each attack point reached asks UseAttackSkill
//                 and, on no, draws a different point (one point is held).
//
// In play nothing binds a walker: Init is never called and the per-frame step returns at once.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "targets/monsters/EnemyPathfinding.h"

namespace km {
class GameObject;
class NavMeshAgent;
class Transform;
}  // namespace km
class AimController;
class TargetObject;

class EnemyController : public km::Component {
public:
    km::Handle<km::NavMeshAgent> navMeshAgent;
    float minDistance = 0.0f;
    bool isPathFinding = false;
    int32_t index = 0;
    TargetObject* targetObj = nullptr;
    EnemyPathfinding* mPath = nullptr;
    int32_t attackPointIndex = -1;
    glm::vec3 playerPos{0.0f};
    AimController* mPlayerAim = nullptr;
    bool isAttackPathfinding = false;
    bool isInit = false;
    km::Handle<km::GameObject> hpBarPos;
    bool enterAttackState = false;
    bool isAttendPoint = false;
    float mLastUpdateTime = 0.0f;
    glm::vec3 mLastPos{0.0f};
    bool mIsPause = false;
    float mPauseTime = 0.5f;
    float mPauseDeltaTime = 0.0f;
    bool mIsInterrup = false;
    float duration = 0.3f;

    // The chosen path's lists (shared with the path); empty without a path.
    const PathPoints& PathPointList() const;
    const PathPoints& attackPoints() const;
    int32_t maxIndex() const { return static_cast<int32_t>(PathPointList().size()) - 1; }
    bool IsMoving() const;

    void Awake() override;
    void Update() override;

    void Init(TargetObject* targetObject, int32_t round);
    void InitPathInfo(TargetObject* targetObject, int32_t round);
    void MonsterActive();
    void BoxActive();
    void ResetMoveSpeed(float speed);
    void PauseMoving(int32_t interrupt);
    void ResumePathfinding(bool play, float speed);
    void StopPathfinding();
    void OnDie();
    // Turns the monster, over `duration` seconds, to look along the player-to-monster line.
    km::Routine FaceToPlayer();

private:
    void SetTrackTarget(const glm::vec3& endPos, bool play);
    bool WalkTo(const PathPoints& list, int32_t i, bool play);
    bool StuckTest();
    void WaypointStep();
    void AttackPointStep();
    int32_t RandomNextPoint() const;
    void StopAgentAndMove();
};
