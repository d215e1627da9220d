/*
 * Gathers a room's monster routes by number and hands out the ones still free. Awake may replace
 * pathNode with a cloned set before CollectPaths fills allPaths. GetAllBoxPaths then registers a
 * number on its first request, and RemoveBoxPath takes claimed routes out of the list behind it.
 * The lists hold plain pointers, so they must not be used after their routes are destroyed.
 */
#include "modes/rooms/BaseRoomInfo.h"

#include <algorithm>

#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "frame/core/Core.h"
#include "frame/util/TarvoUtils.h"
#include "modes/rooms/BattleRoomDoorCtrl.h"
#include "targets/monsters/EnemyPathfinding.h"

KM_COMPONENT(BaseRoomInfo, "BaseRoomInfo", km::Field("pathNode", &BaseRoomInfo::pathNode),
             km::Field("bossDoorNode", &BaseRoomInfo::bossDoorNode));

namespace {

bool InTargetPractice() {
    const Qel::Data::PlayerProxy* proxy =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    // Without a proxy the answer is true, so Awake clones nothing and uses the pathNode it already
    // has.
    return !proxy || proxy->param().gameType == GameType::TargetPractice;
}

}  // namespace

void BaseRoomInfo::Awake() {
    if (!InTargetPractice()) {
        if (km::GameObject* node =
                tarvo::Utils::CreateGameObjectWithName(kPathNodePath, &GetTransform(), glm::vec3(0.0f)))
            pathNode = node->GetHandle();
    }
    CollectPaths();
}

void BaseRoomInfo::CollectPaths() {
    allPaths.clear();
    // The registrations say which numbers allPaths holds, so they are dropped along with it.
    ClearBoxPathForStage();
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
    auto reg = mAllBoxPaths.find(pathNum);
    // The flag is settled at the first request. If number 3 has two routes, it is true and the
    // caller gets allPaths' own list, so removing one leaves a single route in both views.
    if (reg == mAllBoxPaths.end()) reg = mAllBoxPaths.emplace(pathNum, allPaths.count(pathNum) > 0).first;
    if (reg->second) {
        const auto own = allPaths.find(pathNum);
        if (own != allPaths.end()) return own->second;
    }
    return mOwnBoxPaths[pathNum];
}

void BaseRoomInfo::RemoveBoxPath(int32_t pathNum, EnemyPathfinding* path) {
    // Without this check GetAllBoxPaths would register the number as a side effect of a removal.
    if (!HasBoxPath(pathNum)) return;
    std::vector<EnemyPathfinding*>& list = GetAllBoxPaths(pathNum);
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
}

void BaseRoomInfo::ClearBoxPathForStage() {
    mAllBoxPaths.clear();
    mOwnBoxPaths.clear();
}
