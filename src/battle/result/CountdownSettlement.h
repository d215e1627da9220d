#pragma once
// CountdownSettlement: the payout panel inside the result screen that the reward parachute
// opens. So far only what the result screen calls: the win flag it sets, and the three-star
// payout and entry animation, which do nothing yet.

#include <cstdint>

#include "engine/scene/Component.h"

class CountdownSettlement : public km::Component {
public:
    bool isWinPanel = false;

    void ThreeStarCurrency(int32_t level);
    void PalyEnterAni();
};
