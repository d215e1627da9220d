#pragma once
// WeaponShowContrl: the fixed order in which the weapon screens list the weapons of a type,
// ascending ids: rifles 81 to 96 and shotguns 61 to 71. The lists are constants, built on first
// use, the same for every screen (backpack, shop tabs).

#include <cstdint>
#include <vector>

class WeaponShowContrl {
public:
    static const std::vector<int32_t>& rifleShowOrder();
    static const std::vector<int32_t>& ShotGunShowOrder();
    // The order of a weapon type (0 rifle, 2 shotgun); empty for any other type.
    static const std::vector<int32_t>& ShowOrder(int32_t weaponType);
};
