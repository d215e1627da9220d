#pragma once
// CountdownSettlement: the currency panel of a time-limited level's in-scene settlement
// ("UnPack/CountDowSettle") and the payout panel inside the result screen that the reward
// parachute opens. So far: the in-scene set-up (OnSettleCurrency adds the collected dollars and
// diamonds, other currencies ignored; nothing collected is one error line "No data have been
// collected" and zero amounts), the transforms the shooting view flies its reward box to, and
// what the result screen calls: the win flag, the three-star payout and the entry animation, which
// do nothing yet.

#include <cstdint>

#include "data/progress/PlayerShootParam.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class ShootView;

class CountdownSettlement : public km::Component {
public:
    bool isWinPanel = false;
    int32_t dollars = 0;
    int32_t diamonds = 0;
    // The match's view (in-scene only).
    km::Handle<ShootView> view;
    // Where the shooting view flies its reward box, and the box's new parent.
    km::Handle<km::GameObject> rectTrans;
    km::Handle<km::GameObject> parents;

    void OnSettleCurrency(const Qel::Data::PlayerShootParam& param);
    void ThreeStarCurrency(int32_t level);
    void PalyEnterAni();
};
