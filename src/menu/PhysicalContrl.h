#pragma once
// PhysicalContrl: the stamina controller on the start-up object (added when the menu scene
// becomes active). When it starts it stores 999 as the player's stamina (the refill rule keeps
// the stamina shown at 999 in this game).

#include "engine/scene/Component.h"

class PhysicalContrl : public km::Component {
public:
    static constexpr int kFullStamina = 999;
    void Start() override;
};
