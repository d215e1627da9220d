#include "modes/rooms/BuffAttachManager.h"

#include "modes/rooms/BuffManager.h"
#include "targets/model/TargetObject.h"

bool BuffAttachManager::AttachBuff(int32_t /*trigerBuffID*/, const std::vector<TargetObject*>& monsterList,
                                   const TargetObject* /*emitterMonster*/, int32_t /*playerAttack*/) {
    for (const TargetObject* monster : monsterList)
        if (monster && monster->BuffMgr.Get()) return true;
    return false;
}
