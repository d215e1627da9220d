/*
 * Maps a weapon type to a list of ids, handed out by const reference so that callers share one
 * copy.
 */
#include "weapons/WeaponShowContrl.h"

#include "shooting/record/WeaponType.h"

namespace {

// Both ends are included: 61 to 71 gives 11 ids. A first above last gives an empty list.
std::vector<int32_t> Range(int32_t first, int32_t last) {
    std::vector<int32_t> ids;
    for (int32_t id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

}  // namespace

const std::vector<int32_t>& WeaponShowContrl::rifleShowOrder() {
    static const std::vector<int32_t> order = Range(81, 96);
    return order;
}

const std::vector<int32_t>& WeaponShowContrl::ShotGunShowOrder() {
    static const std::vector<int32_t> order = Range(61, 71);
    return order;
}

const std::vector<int32_t>& WeaponShowContrl::ShowOrder(int32_t weaponType) {
    // Static because a reference to it is returned and must outlive the call.
    static const std::vector<int32_t> none;
    if (weaponType == static_cast<int32_t>(WeaponType::Riflt)) return rifleShowOrder();
    if (weaponType == static_cast<int32_t>(WeaponType::Shotgun)) return ShotGunShowOrder();
    return none;
}
