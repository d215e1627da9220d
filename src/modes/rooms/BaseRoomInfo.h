#pragma once
// BaseRoomInfo: the scene data of one room of the actual-combat mode: the routes its monsters
// walk (EnemyPathfinding components among the direct children of `pathNode`) and the door to
// the next room.
//
//   Awake             outside target practice (the battle parameters' game type) the route set
//                     "PathNode/PathPointnew" is cloned under the room and becomes `pathNode`;
//                     then the routes are collected (CollectPaths gathers again and forgets the
//                     box registrations).
//   allPaths          path number -> routes with that number (numbers above 0 only), child order.
//   GetAllBoxPaths    the routes of a number still free for box monsters. The first request for
//                     a number registers the room's own list of that number (the same list, not a
//                     copy; a new empty list for a number the room lacks), so RemoveBoxPath takes
//                     a route out of allPaths too: a route a box monster claimed is gone for every
//                     later monster. HasBoxPath: the number is registered.
//   ClearBoxPathForStage  forgets the registrations; removed routes do not come back.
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
    static constexpr const char* kPathNodePath = "PathNode/PathPointnew";

    km::Handle<km::GameObject> pathNode;
    km::Handle<BattleRoomDoorCtrl> bossDoorNode;
    std::map<int32_t, std::vector<EnemyPathfinding*>> allPaths;

    void Awake() override;
    void CollectPaths();
    std::vector<EnemyPathfinding*>& GetAllBoxPaths(int32_t pathNum);
    bool HasBoxPath(int32_t pathNum) const { return mAllBoxPaths.count(pathNum) > 0; }
    void RemoveBoxPath(int32_t pathNum, EnemyPathfinding* path);
    void ClearBoxPathForStage();

private:
    // Registered numbers; true when the registration is allPaths' own list of that number.
    std::map<int32_t, bool> mAllBoxPaths;
    // The lists registered for numbers the room had no routes for.
    std::map<int32_t, std::vector<EnemyPathfinding*>> mOwnBoxPaths;
};
