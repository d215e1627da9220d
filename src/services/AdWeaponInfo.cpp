/*
 * Reads and ends the stored trial weapon; the key check keeps ClearTempWeapon from overwriting the
 * player's weapons when no trial is stored.
 */
#include "services/AdWeaponInfo.h"

#include "data/player/Player.h"
#include "engine/prefs/Preferences.h"

int32_t AdWeaponInfo::GetTempWeapon() {
    return km::Preferences::Instance().GetInt(kTempWeaponKey, -1);
}

void AdWeaponInfo::ClearTempWeapon() {
    km::Preferences& prefs = km::Preferences::Instance();
    if (!prefs.HasKey(kTempWeaponKey)) return;
    corvane::Player& player = corvane::Player::instance();
    player.SetWeaponInUse(81);
    player.SetWeaponInUse(61);
    prefs.DeleteKey(kTempWeaponKey);
}
