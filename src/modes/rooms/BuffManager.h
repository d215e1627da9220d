#pragma once
// BuffManager: the buff holder of a monster in the rooms of the actual-combat mode. It holds no
// buffs yet: AddBuff accepts every buff and changes nothing.

#include <cstdint>

#include "engine/scene/Component.h"

class BuffManager : public km::Component {
public:
    // Accepts the buff (true); nothing changes.
    bool AddBuff(int32_t buffID, int32_t playerAttack) { return true; }
};
