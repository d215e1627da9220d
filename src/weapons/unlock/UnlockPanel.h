#pragma once
// UnlockPanel: the 2D weapon unlock screen, as far as its currency reward goes: the currency view
// is shown and the screen's settlement panel, in win-panel mode, counts the amounts up and pays
// them into the player record when taken. Main thread only.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class CountdownSettlement;
class WinOrLosePanel;

class UnlockPanel : public km::Component {
public:
    km::Handle<km::GameObject> go_Currency;
    km::Handle<km::GameObject> box;
    km::Handle<CountdownSettlement> countDownSettle;
    km::Handle<WinOrLosePanel> winOrLose;

    void RewardCurrency(int32_t dollars, int32_t diamonds);
};
