#include "services/AdWeaponInfo.h"

#include "engine/prefs/Preferences.h"

int32_t AdWeaponInfo::GetTempWeapon() {
    return km::Preferences::Instance().GetInt(kTempWeaponKey, -1);
}
