#pragma once
// BackpackItemUI: one weapon cell of the backpack ("UnPack/BackpackItem"). So far the two calls
// the gain-weapon screen makes on the backpack's selected cell after a purchase:
// OnPurchaseAndEquip (its main button) equips the cell's weapon (SE_CHANGEWEAPON, then the weapon
// in use for its type); OnReceiveWeapon (its close button) leaves the record as it is. Main
// thread only.

#include <cstdint>

#include "engine/scene/Component.h"

class BackpackItemUI : public km::Component {
public:
    int32_t weaponId = 0;

    void OnPurchaseAndEquip();
    void OnReceiveWeapon();
};
