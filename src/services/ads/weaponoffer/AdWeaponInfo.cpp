/*
 * Keeps each trial weapon's view count in preferences with a cached copy per object, and offers
 * the fixed weapon lists and the clean-up of a lent weapon.
 */
#include "services/ads/weaponoffer/AdWeaponInfo.h"

#include "data/player/Player.h"
#include "engine/prefs/Preferences.h"

AdWeaponInfo::AdWeaponInfo(int32_t weapon, int32_t total)
    : weaponId(weapon), totalCount(total), key_(kViewsKey + std::to_string(weapon)) {}

int32_t AdWeaponInfo::Count() {
    // A cached 0 is read again, so a weapon without views reads the preference at each call.
    if (count_ == 0) count_ = km::Preferences::Instance().GetInt(key_, 0);
    return count_;
}

int32_t AdWeaponInfo::AddView() {
    // Adds to the stored value, so an outdated cache cannot lose views.
    count_ = km::Preferences::Instance().GetInt(key_, 0) + 1;
    km::Preferences::Instance().SetInt(key_, count_);
    return count_;
}

// The entries are const, so Count and AddView need a copy, which has its own cache.
const std::vector<AdWeaponInfo>& AdWeaponInfo::Bows() {
    static const std::vector<AdWeaponInfo> list{{92, 5}, {93, 5}, {94, 6}, {95, 6}, {96, 7}};
    return list;
}

const std::vector<AdWeaponInfo>& AdWeaponInfo::Darts() {
    static const std::vector<AdWeaponInfo> list{{69, 5}, {70, 6}, {71, 7}};
    return list;
}

int32_t AdWeaponInfo::GetTempWeapon() {
    return km::Preferences::Instance().GetInt(kTempWeaponKey, -1);
}

void AdWeaponInfo::ClearTempWeapon() {
    km::Preferences& prefs = km::Preferences::Instance();
    if (prefs.HasKey(kTempWeaponKey)) {
        corvane::Player& player = corvane::Player::instance();
        player.SetWeaponInUse(81);
        player.SetWeaponInUse(61);
    }
    prefs.DeleteKey(kTempWeaponKey);
}
