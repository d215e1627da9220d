#pragma once
// UnlockPanel: the 2D weapon unlock screen of a first level clear ("UnPack/UnlockPanel"), over the
// older end screen (`winOrLose`). Three views:
// - single (OnShow): one unlocked weapon, made InStock, with its drawing, grade badge, name and
//   price; the buy-and-equip button shows when the dollars reach the price (whatever the row's
//   currency: the price is always taken in dollars), the close button otherwise. Close marks the
//   weapon new (-1 under its name in the preference store) and destroys the screen. Buy and equip
//   looks at the dollars again at the press: too few shows the shortage tip of the row's currency
//   and writes nothing; otherwise the dollars drop by the price, the name preference becomes 1,
//   the end screen refreshes its currency, the weapon becomes Own and in use, and the screen is
//   destroyed;
// - batch (BatchActive): one "UnPack/UnLockItem" cell per weapon under `content` (each made
//   InStock and marked new);
// - currency (RewardCurrency): the screen's settlement panel, in win-panel and reward mode, counts
//   the amounts up and pays them when taken.
// PopupAni scales the single or batch view to 1 over 0.3 s with UI_TURN_OUT; then the batch list
// shows, or the single view's light turns 360 degrees every 5 s without end. GoToShop loads
// "Unpack/ShopPanel" asynchronously, sets the shop's unlockWeaponID to the shown weapon and
// destroys the screen's grandparent; a load still under way when the screen goes is stopped.
// When the screen is destroyed the end screen shows its purchase suggestion. Main thread only.

#include <cstdint>
#include <vector>

#include "data/TableData.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class CountdownSettlement;
class WinOrLosePanel;

class UnlockPanel : public km::Component {
public:
    static constexpr const char* kItemPath = "UnPack/UnLockItem";
    static constexpr const char* kShopPath = "Unpack/ShopPanel";
    static constexpr double kPopupSeconds = 0.3;
    static constexpr float kLightTurn = 360.0f;
    static constexpr double kLightSeconds = 5.0;

    km::Handle<km::Image> gun;
    km::Handle<km::Text> gunName;
    km::Handle<km::Image> lightBG;
    km::Handle<km::GameObject> mTrans;
    km::Handle<km::Button> btnPurchase;
    km::Handle<km::Button> btnClose;
    int32_t currUnlockWeaponID = 0;
    km::Handle<km::Text> price;
    corvane::WeaponDefine curWeapon;
    km::Handle<km::Image> weaponLv;
    km::Handle<km::GameObject> tick_Equip;
    km::Handle<km::GameObject> purchase;
    km::Handle<km::GameObject> content;
    km::Handle<km::GameObject> go_Single;
    km::Handle<km::GameObject> go_Batch;
    km::Handle<km::GameObject> go_Currency;
    km::Handle<km::Button> btnBatch;
    km::Handle<km::Button> btn_close;
    km::Handle<km::GameObject> scroll;
    km::Handle<CountdownSettlement> countDownSettle;
    km::Handle<km::GameObject> box;
    km::Handle<WinOrLosePanel> winOrLose;
    // The shortage tip, made on first need.
    km::Handle<km::GameObject> NoEnoughCoin;

    void OnShow(const corvane::WeaponDefine& row, const std::string& name);
    void BatchActive(const std::vector<int32_t>& ids);
    void PopupAni(bool isBatch);
    void RewardCurrency(int32_t dollars, int32_t diamonds);
    void OnClose();
    void OnPurchaseAndEquip();
    void GoToShop();

    // The drawing of a weapon ("Weapon/WeaponDiagram/<id>"), null when there is none.
    km::SpriteRef GetUnlockWeaponImg(const corvane::WeaponDefine& row) const;
    static km::SpriteRef WeaponDrawing(int32_t id);
    // Shows the grade badge on `weaponLv`.
    void SetWeaponLevel(int32_t grade);

    void Start() override;
    void OnDestroy() override;

private:
    km::RoutineHandle shopLoad_;
};
