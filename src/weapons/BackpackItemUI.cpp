/*
 * Passes the cell's weapon id on to WeaponRules::Equip after a purchase; the other call does
 * nothing.
 */
#include "weapons/BackpackItemUI.h"

#include "engine/content/ComponentRegistry.h"
#include "weapons/WeaponRules.h"

void BackpackItemUI::OnPurchaseAndEquip() {
    WeaponRules::Equip(weaponId);
}

void BackpackItemUI::OnReceiveWeapon() {}

KM_COMPONENT(BackpackItemUI, "BackpackItemUI", km::Field("weaponId", &BackpackItemUI::weaponId));
