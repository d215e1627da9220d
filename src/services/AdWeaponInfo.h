#pragma once
// AdWeaponInfo: the trial weapon a rewarded advert grants for the coming battles, kept in the
// preference "TEMP_WEAPON". Main thread only.

#include <cstdint>

class AdWeaponInfo {
public:
    static constexpr const char* kTempWeaponKey = "TEMP_WEAPON";

    // The stored trial weapon's id; -1 when none is stored.
    static int32_t GetTempWeapon();
    // Ends a trial weapon: the weapons in use go back to 81 and 61 and the preference is deleted;
    // nothing when none is stored.
    static void ClearTempWeapon();
};
