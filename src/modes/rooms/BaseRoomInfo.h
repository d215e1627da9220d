#pragma once
// BaseRoomInfo: the scene data of one room of the actual-combat mode: the paths its monsters walk,
// collected from the EnemyPathfinding components among the direct children of `pathNode`.
//
//   allPaths          path number -> paths with that number (only numbers above 0), in child order;
//                     gathered when the object is created (CollectPaths gathers again).
//   GetAllBoxPaths    the paths of a number that no box monster has claimed yet: on the first
//                     request the room's own list of that number (empty for a number it lacks),
//                     copied once into the box table and then shrinking by RemoveBoxPath.
//   RemoveBoxPath     drops a claimed path from the box table of its number.
//   bossDoorNode      the door to the next room; maxRound the room's last round index.
//
// No battle of this game builds a room; tests build one on a fixture scene.

#include <cstdint>
#include <map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace km {
class GameObject;
}
class EnemyPathfinding;
class BattleRoomDoorCtrl;

class BaseRoomInfo : public km::Component {
public:
    km::Handle<km::GameObject> pathNode;
    km::Handle<BattleRoomDoorCtrl> bossDoorNode;
    // The room's last round index.
    int32_t maxRound = 0;
    std::map<int32_t, std::vector<EnemyPathfinding*>> allPaths;

    void Awake() override { CollectPaths(); }
    void CollectPaths();
    std::vector<EnemyPathfinding*>& GetAllBoxPaths(int32_t pathNum);
    void RemoveBoxPath(int32_t pathNum, EnemyPathfinding* path);

private:
    std::map<int32_t, std::vector<EnemyPathfinding*>> mAllBoxPaths;
};
