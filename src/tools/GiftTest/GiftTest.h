#pragma once
// GiftTest: the developer scene of the gift pop-up (scene "GiftTest", a development start with
// `kestrelmark --scene GiftTest`). When it is made it brings up the framework as the test range
// does (tools/DevScene.h); once the tables are published it opens "UnPack/GiveGiftsPanel" once
// with `level` 25 and the free gift of weapon 16, so its button gives the weapon and opens
// level 25's entry panel. Without the panel it logs one line.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/schedule/Routine.h"

class GivingWeaponsPanel;

class GiftTest : public km::Component {
public:
    static constexpr int32_t kLevel = 25;
    static constexpr int32_t kWeapon = 16;

    void Awake() override;

    // The opened panel (null without the template).
    static GivingWeaponsPanel* Open();

private:
    km::RoutineHandle wait_;
};
