#pragma once
// CurrencyAniCtrl: the scene's currency fly animation. PlayCurrencyAni(level, item), for a cell
// that still exists: the temporary coins and diamonds (UIManager "TEMP_COINS", "TEMP_DIAMONDS")
// are added to the player's dollars and diamonds and cleared at once (the player record is
// saved by its setters); 0.2 s later the coin icon (`coinIcon`) is shown at the cell and moved
// to the counter (`coinTarget`) in `flyTime` seconds, then hidden. `level` is not used. The
// delayed flight holds handles only: with the controller, the icon or the cell gone it does
// nothing. Main thread only.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class ChallengeItem;

class CurrencyAniCtrl : public km::Component {
public:
    static constexpr float kFlyDelay = 0.2f;

    km::Handle<km::GameObject> coinIcon;
    km::Handle<km::GameObject> coinTarget;
    float flyTime = 0.5f;

    void PlayCurrencyAni(int32_t level, ChallengeItem* item);
};
