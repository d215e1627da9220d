#pragma once
// The path data of a room: an EnemyPathfinding component (one path, on a child of the room's path
// node) lists its waypoints, walked in order, and the attack points a monster roams among after
// the walk; each point is a PathPointInfo on its own object, whose world position is the point.
// The path also names the door it passes and records, per round, the door time of the monsters
// that took it. PathFindingManager is an older holder of the same kind of state; nothing creates
// it.

#include <cstdint>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class BattleRoomDoorCtrl;
namespace km {
class NavMeshAgent;
class Transform;
}  // namespace km

class PathPointInfo : public km::Component {
public:
    // Scene settings nothing reads.
    bool attackNextPoint = false;
    float mRadius = 0.5f;
    float mTheta = 0.01f;
    bool mDisplay = true;

    // The point's world position.
    glm::vec3 postion() const;
};

using PathPoints = std::vector<km::Handle<PathPointInfo>>;

class EnemyPathfinding : public km::Component {
public:
    // Path number; the room collects only numbers above 0.
    int32_t pathType = 0;
    PathPoints attackPoints;
    PathPoints waypoints;
    km::Handle<BattleRoomDoorCtrl> roomDoor;
    // Door time per round.
    std::map<int32_t, float> mMoveEnemyTime;

    PathPoints& GetAllPoints() { return waypoints; }
    PathPoints& GetAttackPoints() { return attackPoints; }
    // Replaces any entry of that round.
    void AddMoveTime(int32_t round, float times) { mMoveEnemyTime[round] = times; }
    // The entry of that round; 0 when none.
    float GetMoveTime(int32_t round) const;
};

class PathFindingManager {
public:
    PathPoints mPathPoints;
    km::NavMeshAgent* navMeshAgent = nullptr;
    float minDistance = 0.0f;
    bool isPathFinding = false;
    int32_t index = 0;
    int32_t maxIndex() const { return static_cast<int32_t>(mPathPoints.size()) - 1; }
    void OnFindingPath(km::Transform* agentTrans) {}
};
