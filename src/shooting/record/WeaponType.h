#pragma once
// The kinds of weapon (a Weapon row's weaponType).

#include <cstdint>

enum class WeaponType : int32_t {
    Riflt = 0,
    Sniper = 1,
    Shotgun = 2,
    Machinegun = 3,
    Bow = 20000,
    Crossbow = 30000,
};
