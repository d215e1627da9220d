#pragma once
// WeaponSystermEnter: the in-battle weapon bar, as far as the shooter reads it so far: the
// player's owned weapons of the battle, which the shooter orders when it picks a replacement for
// a weapon whose dungeon bullets ran out. The bar itself does not fill the list yet, so it is
// empty unless a caller fills it (reset with the game layer).

#include <vector>

#include "data/TableDefines.h"

class WeaponSystermEnter {
public:
    static std::vector<corvane::WeaponDefine>& owendWeaponList();
};
