#pragma once
// WeaponShopPanel: the weapon shop (no screen opens it in this build). So far its action button
// step as the gain-weapon screen calls it after a purchase: OnClikEquipOrPurchase equips the
// selected weapon (`selectedWeaponId`) when it is owned, and does nothing otherwise. Main thread
// only.

#include <cstdint>

#include "engine/scene/Component.h"

class WeaponShopPanel : public km::Component {
public:
    int32_t selectedWeaponId = 0;
    // The weapon whose unlock screen opened the shop (-1 otherwise); the shop does not read it.
    int32_t unlockWeaponID = -1;

    void OnClikEquipOrPurchase();
};
