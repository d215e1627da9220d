#pragma once
// AdWeaponInfo: one trial weapon of the level entry panel's trial offer (AdWeaponView): the
// weapon, the rewarded ads it needs, and its views kept under "AD_WEAPON<id>". The two lists:
// bows 92 (5 views), 93 (5), 94 (6), 95 (6), 96 (7); darts 69 (5), 70 (6), 71 (7).
//
// The trial weapon lent for the coming level lives in the preference "TEMP_WEAPON" until the end
// of the next match. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

class AdWeaponInfo {
public:
    static constexpr const char* kTempWeaponKey = "TEMP_WEAPON";
    static constexpr const char* kViewsKey = "AD_WEAPON";

    int32_t weaponId = 0;
    int32_t totalCount = 0;

    AdWeaponInfo(int32_t weapon, int32_t total);
    // "AD_WEAPON<id>".
    const std::string& Key() const { return key_; }
    // The views watched (read once, 0 when absent).
    int32_t Count();
    // Stores views + 1 and gives the new count.
    int32_t AddView();

    static const std::vector<AdWeaponInfo>& Bows();
    static const std::vector<AdWeaponInfo>& Darts();

    // The stored trial weapon's id; -1 when none is stored.
    static int32_t GetTempWeapon();
    // Ends a trial weapon: when one is stored, weapons 81 and 61 are in use again
    // (Player::SetWeaponInUse); then "TEMP_WEAPON" is deleted.
    static void ClearTempWeapon();

private:
    std::string key_;
    int32_t count_ = 0;  // 0: not read yet
};
