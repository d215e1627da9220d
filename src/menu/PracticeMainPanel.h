#pragma once
// PracticeMainPanel: the practice hub, in its least form: what the daily free-gold panel uses of
// it. Nothing in the game opens the hub yet.
//
// OnClickDailyGold opens "UnPack/Dungeon/DailyGoldPanel" (the portrait one when
// UIManager::isHorizontalVersion, never in this build) under `dailyGoldParent` (anchored at
// (0, 0), size difference (0, 0)) and hands itself to DailyGoldAdController::Show. SetCoins
// writes the player's dollars (short form) into `coinText`; OnClickShop opens the gift-pack store
// "UnPack/Dungeon/IapPanel" (IapUIController::Show with the hub) and the shop button hides itself
// when the hub starts once every pack was bought (CSAdManager::IsIapOver); ShowWeaponList shows or hides
// `weaponList`; HideDailyGold hides the daily-gold button's object. Missing widgets are skipped.
// Main thread only.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class DailyGoldAdController;
class IapUIController;

class PracticeMainPanel : public km::Component {
public:
    km::Handle<km::Text> coinText;
    km::Handle<km::GameObject> weaponList;
    km::Handle<km::Button> btnDailyGold;
    km::Handle<km::GameObject> dailyGoldParent;
    km::Handle<km::Button> btnShop;

    void Start() override;

    // The opened panel (null when the template is missing).
    DailyGoldAdController* OnClickDailyGold();
    // The opened store (null when the template is missing).
    IapUIController* OnClickShop();
    void SetCoins();
    void ShowWeaponList(bool show);
    void HideDailyGold();
};
