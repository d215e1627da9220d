// The spawns from a living target: a child, a boss's soldier, a dropped bomb and a monster's two
// kinds of bullet (TargetObject's operations of that concern). Each goes through the registry,
// which registers the new target in its round and spawns its children.

#include "battle/match/ShootMediator.h"
#include "data/TableData.h"
#include "data/tables/DataManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "shooting/player/PlayerInfo.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetObject.h"

namespace {

// The registry's spawn of row `targetID` and its treatment of a target spawned after the load.
TargetObject* Spawn(TargetManager* mgr, TargetObject* father, int32_t targetID, km::Transform* parent,
                    int32_t round) {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::TargetDataDefine* row = tables ? tables->GetTargetDataByID(targetID) : nullptr;
    if (!mgr || !row) return nullptr;
    TargetObject* to = mgr->LoadTree(father, *row, parent, round, TargetObject::mMarkable());
    if (to) mgr->PostProcessTargetReborn(to, TargetObject::mMarkable());
    return to;
}

int32_t CurrentRound(const TargetManager* mgr) {
    const ShootMediator* match = mgr ? mgr->mediator : nullptr;
    return match && match->CurPlayer ? match->CurPlayer->curRound : 0;
}

void Show(TargetObject* to, bool shown) {
    if (km::GameObject* obj = to ? to->m_objShape.Get() : nullptr) obj->SetActive(shown);
}

}  // namespace

TargetObject* TargetObject::CreateChild(int32_t targetID, km::Transform* parentTrans) {
    TargetObject* child = Spawn(mTargetMgr, FatherObj, targetID, parentTrans, mShootRound);
    Show(child, true);
    return child;
}

TargetObject* TargetObject::CreateBossSoldier(int32_t targetID) {
    if (IsDead) return nullptr;
    TargetObject* soldier = Spawn(mTargetMgr, this, targetID, nullptr, CurrentRound(mTargetMgr));
    if (soldier) soldier->Activate();
    return soldier;
}

TargetObject* TargetObject::CreateDropBoom(int32_t targetID, const glm::vec3& pos) {
    TargetObject* bomb = Spawn(mTargetMgr, nullptr, targetID, nullptr, CurrentRound(mTargetMgr));
    if (!bomb) return nullptr;
    bomb->Activate();
    bomb->SetPos(pos, false);
    return bomb;
}

TargetObject* TargetObject::CreateAttackBullet(int32_t targetID, std::string_view targetAttach) {
    if (IsDead) return nullptr;
    TargetObject* bullet = Spawn(mTargetMgr, nullptr, targetID, nullptr, CurrentRound(mTargetMgr));
    if (!bullet) return nullptr;
    if (km::Transform* node = FindNode(targetAttach)) bullet->SetPos(node->GetPosition(), false);
    Show(bullet, false);
    return bullet;
}

TargetObject* TargetObject::CreateDefenceBullet(int32_t targetID, std::string_view targetAttach) {
    if (IsDead) return nullptr;
    TargetObject* bullet =
        Spawn(mTargetMgr, this, targetID, FindNode(targetAttach), CurrentRound(mTargetMgr));
    if (bullet) bullet->Activate();
    return bullet;
}
