#include "modes/rooms/BaseRoomInfo.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "modes/rooms/BattleRoomDoorCtrl.h"
#include "targets/monsters/EnemyPathfinding.h"

KM_COMPONENT(BaseRoomInfo, "BaseRoomInfo", km::Field("pathNode", &BaseRoomInfo::pathNode),
             km::Field("bossDoorNode", &BaseRoomInfo::bossDoorNode),
             km::Field("maxRound", &BaseRoomInfo::maxRound));

void BaseRoomInfo::CollectPaths() {
    allPaths.clear();
    mAllBoxPaths.clear();
    km::GameObject* node = pathNode.Get();
    if (!node) return;
    const km::Transform& root = node->GetTransform();
    for (int i = 0; i < root.GetChildCount(); ++i) {
        km::Transform* child = root.GetChild(i);
        if (!child || !child->GetGameObject()) continue;
        EnemyPathfinding* path = child->GetGameObject()->GetComponent<EnemyPathfinding>();
        if (path && path->pathType > 0) allPaths[path->pathType].push_back(path);
    }
}

std::vector<EnemyPathfinding*>& BaseRoomInfo::GetAllBoxPaths(int32_t pathNum) {
    auto it = mAllBoxPaths.find(pathNum);
    if (it != mAllBoxPaths.end()) return it->second;
    auto own = allPaths.find(pathNum);
    return mAllBoxPaths[pathNum] = own != allPaths.end() ? own->second : std::vector<EnemyPathfinding*>{};
}

void BaseRoomInfo::RemoveBoxPath(int32_t pathNum, EnemyPathfinding* path) {
    auto it = mAllBoxPaths.find(pathNum);
    if (it == mAllBoxPaths.end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
}
