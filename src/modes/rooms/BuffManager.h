#pragma once
// BuffManager: the buff holder of a monster in the rooms of the actual-combat mode (reached
// through TargetObject::BuffMgr). It holds no buffs: AddBuff accepts every buff (true) and
// changes nothing; Init, DestroyAll and CreateBuff do nothing.

#include <cstdint>

#include "engine/scene/Component.h"

class TargetManager;

class BuffManager : public km::Component {
public:
    bool AddBuff(int32_t /*buffID*/, int32_t /*playerAttack*/) { return true; }
    void Init() {}
    void DestroyAll() {}
    void CreateBuff(int32_t /*buffID*/, TargetManager* /*targetMgr*/, int32_t /*round*/) {}
};
