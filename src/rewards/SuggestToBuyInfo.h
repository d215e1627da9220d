#pragma once
// SuggestToBuyInfo: the purchase suggestion of the older end screen (WinOrLosePanel): one weapon
// the player can buy right now, an InStock weapon whose price the player can pay, the most
// expensive first, never one suggested before in this run (UIManager::shownWeapons) and never an
// advert-reward weapon. Diamond weapons come before dollar weapons. Hidden until it has a
// suggestion; it stays hidden when there is none. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"

class WinOrLosePanel;

class SuggestToBuyInfo : public km::Component {
public:
    int32_t weaponID = 0;
    std::vector<int32_t> weaponIdDollar;
    std::vector<int32_t> weaponIdDiamond;
    km::Handle<km::Text> price;
    km::Handle<WinOrLosePanel> winOrLose;

    // Chooses a weapon and shows the suggestion; false (hidden) when nothing is affordable.
    bool ExhibitionPurchasable();
};
