#include "data/player/VersionUpgradeAdapter.h"

#include "data/player/Player.h"

namespace corvane {

void VersionUpgradeAdapter::CheckWeapons() {
    CheckWeapons(Player::instance());
}

void VersionUpgradeAdapter::CheckWeapons(Player& player) {
    for (int32_t id : ver101046RemWeapons) {
        // A slot of another type than the replacement's keeps the withdrawn id.
        if (player.IsWeaponInUse(id)) {
            player.SetWeaponOwn(ver101046RepWeapon);
            player.SetWeaponInUse(ver101046RepWeapon);
        }
        if (player.IsWeaponOwn(id)) player.SetWeaponOwn(ver101046RepWeapon);
        // In memory only: the next write of the record stores it.
        player.weapons().Set(id, data::Inactive);
    }
}

}  // namespace corvane
