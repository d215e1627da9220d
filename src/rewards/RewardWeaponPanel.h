#pragma once
// RewardWeaponPanel: the weapon award screen ("UnPack/ModelShowPanel"). So far the direct award
// the result screen uses: OnInitDirect grants the weapon outright (its fragments to the row's
// maximum, state Own, made the weapon in use for its kind) and shows the panel. A weapon without
// a Weapon row is not granted: one log line, and the panel closes itself.

#include <cstdint>

#include "engine/scene/Component.h"

class RewardWeaponPanel : public km::Component {
public:
    // The weapon granted by the last OnInitDirect (0 before one, or when none was granted).
    int32_t weaponId = 0;

    void OnInitDirect(int32_t weaponId);
};
