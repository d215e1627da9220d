#pragma once
// BuffAttachManager: hands a buff to a list of monsters. It attaches nothing yet: AttachBuff only
// answers whether any listed monster has a buff manager (TargetObject::BuffMgr).

#include <cstdint>
#include <vector>

class TargetObject;

class BuffAttachManager {
public:
    static bool AttachBuff(int32_t trigerBuffID, const std::vector<TargetObject*>& monsterList,
                           const TargetObject* emitterMonster, int32_t playerAttack);
};
