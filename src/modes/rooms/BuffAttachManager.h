#pragma once
// BuffAttachManager: hands a monster's buff to the monsters around it. No monster qualifies:
// FindMonster answers an empty list, so AttachBuff attaches nothing and answers false. One per
// process (Instance); it keeps no state.

#include <cstdint>
#include <vector>

#include "frame/core/Singleton.h"

class TargetObject;

class BuffAttachManager : public TarvoSingleton<BuffAttachManager> {
public:
    // The monsters of monsterList the buff would reach; none.
    std::vector<TargetObject*> FindMonster(int32_t trigerBuffID,
                                           const std::vector<TargetObject*>& monsterList,
                                           const TargetObject* emitterMonster) const;
    static bool AttachBuff(int32_t trigerBuffID, const std::vector<TargetObject*>& monsterList,
                           const TargetObject* emitterMonster, int32_t playerAttack);
};
