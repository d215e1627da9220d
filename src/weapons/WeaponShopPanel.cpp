/*
 * Checks ownership before equipping the selected weapon, because WeaponRules::Equip makes no such
 * check itself.
 */
#include "weapons/WeaponShopPanel.h"

#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "weapons/WeaponRules.h"

void WeaponShopPanel::OnClikEquipOrPurchase() {
    if (corvane::Player::instance().IsWeaponOwn(selectedWeaponId)) WeaponRules::Equip(selectedWeaponId);
}

KM_COMPONENT(WeaponShopPanel, "WeaponShopPanel");
