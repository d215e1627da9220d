#include "shooting/hud/WeaponSystermEnter.h"

#include "engine/core/Resettable.h"

std::vector<corvane::WeaponDefine>& WeaponSystermEnter::owendWeaponList() {
    static km::Resettable<std::vector<corvane::WeaponDefine>> list("WeaponSystermEnter",
                                                                   km::ResetLayer::Game);
    return *list;
}
