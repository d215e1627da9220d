/*
 * AttachBuff asks FindMonster for the reachable monsters and answers true once one of them is
 * non-null and has a live BuffMgr. It hands over no buff itself, and with the empty list the loop
 * body does not run.
 */
#include "modes/rooms/BuffAttachManager.h"

#include "modes/rooms/BuffManager.h"
#include "targets/model/TargetObject.h"

std::vector<TargetObject*> BuffAttachManager::FindMonster(int32_t /*trigerBuffID*/,
                                                          const std::vector<TargetObject*>& /*monsterList*/,
                                                          const TargetObject* /*emitterMonster*/) const {
    return {};
}

bool BuffAttachManager::AttachBuff(int32_t trigerBuffID, const std::vector<TargetObject*>& monsterList,
                                   const TargetObject* emitterMonster, int32_t /*playerAttack*/) {
    bool attached = false;
    for (TargetObject* monster : Instance().FindMonster(trigerBuffID, monsterList, emitterMonster))
        if (monster && monster->BuffMgr.Get()) attached = true;
    return attached;
}
