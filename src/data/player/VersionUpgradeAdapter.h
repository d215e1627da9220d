#pragma once
// VersionUpgradeAdapter: repairs of old save records, run at every start after the tables load.
// One repair so far: the weapons withdrawn in version 1.01.046 are made Inactive, and a record
// that owned one or had one in use gets their replacement, owned and in use for its own type.

#include <array>
#include <cstdint>

namespace corvane {

class Player;

class VersionUpgradeAdapter {
public:
    // The withdrawn weapons, in the order they are handled, and their replacement.
    static constexpr std::array<int32_t, 4> ver101046RemWeapons{3, 5, 9, 19};
    static constexpr int32_t ver101046RepWeapon = 31;

    // Applies the repair to Player::instance().
    static void CheckWeapons();
    // Applies the repair to `player`.
    static void CheckWeapons(Player& player);
};

}  // namespace corvane
