#pragma once
// WeaponShopPanel: the weapon shop ("Unpack/ShopPanel"; nothing in the game's flow opens it, a
// developer scene does). Openers only instantiate the template (an unlock screen then writes
// unlockWeaponID, which the shop never reads). On its first frame the shop takes the camera of
// "CameraShop" for its canvas, opens the tab of the best level's fitted weapon type (rifles at
// best level 0) through its type tabs (WeaponTypeManager), wires its buttons, shows the player's
// diamonds (plain) and dollars (short form) and takes over the advert cool-down display.
//
// Selecting a cell (WeaponItemUI::OnClick) shows its model ("Weapon/WeaponPrefabShop/<id>",
// hidden while the gain screen is open over the shop), the stat bars and texts of its type, the
// name, grade badge and price (the plain number; ad-priced "min(views, price)/price"), and the
// action area, by the first that holds:
//   in use -> equipedImage; ad-reward weapon or Own: Own -> equipImage, else btnAdRewardGet;
//   InStock with the name preference -1 (newly unlocked) -> `unlocking` and the clip
//     "Unlock_New" (the preference becomes 1), then after the clip's length / 1.2 goPurchase
//     (and adCountDown while the advert cool-down runs on an ad-priced row);
//   InStock -> goPurchase (+ adCountDown as above);
//   Inactive -> StayTunedFor from unlock level 400 on, else `unlocking`.
// A stat bar shows n by enabling the first n active images under its transform (its own first).
//
// The action button (OnClikEquipOrPurchase; the gain screen's main button runs it too): an Own
// weapon not in use is equipped (SE_CHANGEWEAPON, in use, the equipped mark moves from the
// type's previous cell); an ad-reward weapon not Own shows btnAdRewardGet; an InStock common
// weapon is paid in its row's currency: Dollar and Diamond check the held amount (short: the
// shortage tip for the row's currency, nothing written), then write the money, then make the
// weapon Own, then open the gain screen and report the purchase, in that order, so that an
// interruption never leaves a weapon that was not paid for; Coin buys nothing; RewardAdView
// runs the rewarded advert (3 s, "WEAPON"/STORE after every result, the shortage tip on no ad):
// each watched advert adds one to Player::rewardAdViews (shared by every ad-priced weapon and
// never lowered when it pays), starts the advert cool-down and, once the views reach the
// price, makes the weapon Own with the gain screen. The selected cell then refreshes.
//
// Get by advert (btnAdRewardGet) destroys the shop and its model and opens "UnPack/AdRewardPanel"
// for the selected weapon (Global::currLevel 0); Back builds the menu root and sends "ready" in
// any scene, then destroys the shop and its model. Active, the shop sets UIManager::isEnterShop
// (the pause dialog ignores the back key) and broadcasts "UI_OPEN" Store; inactive, it clears it
// and broadcasts "UI_CLOSE" Store. Advert answers, time-outs and the delayed step after
// "Unlock_New" that come after the shop is gone change nothing. Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "data/TableData.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/RewardedAdButton.h"

class PurchaseSuccess;
class WeaponItemUI;
class WeaponTypeManager;

class WeaponShopPanel : public km::Component {
public:
    static constexpr const char* kCameraShop = "CameraShop";
    static constexpr const char* kUnlockClip = "Unlock_New";
    static constexpr const char* kModelPath = "Weapon/WeaponPrefabShop/";
    static constexpr float kClipSpeedUp = 1.2f;

    // ---- state ----
    km::Handle<WeaponItemUI> mWeapon;
    std::optional<corvane::WeaponDefine> currWeapon;
    int32_t price = 0;
    std::map<int32_t, km::Handle<WeaponItemUI>> currEquiped;
    km::Handle<km::GameObject> currDispaly;
    bool IsOpenUnlockView = false;
    int32_t weaponType = 0;
    int32_t unlockWeaponID = -1;
    int32_t currBgColor = -1;
    km::Handle<km::GameObject> NoEnoughCoin;
    km::Handle<PurchaseSuccess> purchaseSuss;

    // ---- template ----
    km::Handle<km::Button> btn_Back;
    km::Handle<km::Button> btn_Tip;
    km::Handle<km::Button> equip_purchase;
    km::Handle<km::Button> btnAdRewardGet;
    km::Handle<km::GameObject> tip;
    km::Handle<km::GameObject> goPurchase;
    km::Handle<km::GameObject> equipImage;
    km::Handle<km::GameObject> equipedImage;
    km::Handle<km::GameObject> unlocking;
    km::Handle<km::GameObject> StayTunedFor;
    km::Handle<km::GameObject> adCountDown;
    km::Handle<km::Text> coolingTimeTxt;
    km::Handle<km::GameObject> unlockPoint;
    km::Handle<km::GameObject> rewardLoading;
    km::Handle<km::Text> purchaseTxt;
    km::Handle<km::Image> imgCurrency;
    km::Handle<km::Text> currChioseWeapon;
    km::Handle<km::Image> level;
    km::Handle<km::Text> unlockCondition;
    km::Handle<km::GameObject> prepareSpeedTrans;
    km::Handle<km::GameObject> bulletSpeedTrans;
    km::Handle<km::GameObject> magnificationTrans;
    km::Handle<km::GameObject> attackRangeTrans;
    km::Handle<km::GameObject> cartridgeCapacityTrans;
    km::Handle<km::Text> prepareSpeedRatioText;
    km::Handle<km::Text> bulletSpeedRatioText;
    km::Handle<km::Text> magnificationRatioText;
    km::Handle<km::Text> attackRangeTxt;
    km::Handle<km::Text> cartridgeCapacityTxt;
    km::Handle<km::Image> bg;
    km::Handle<km::Text> dollarTxt;
    km::Handle<km::Text> diamondTxt;
    km::Handle<km::Canvas> mCanvas;
    km::Handle<km::ClipPlayer> animation;
    km::Handle<WeaponTypeManager> typeManager;

    // ---- called by the cells ----
    void OnModelDisplay(const std::string& weaponId);
    void WeaponPropertiesSet(WeaponItemUI& cell, const corvane::WeaponDefine& row);
    void SetAdBtnActive(bool active);
    void OnPurchaseSuccess(const corvane::WeaponDefine& row);

    // ---- buttons ----
    void OnClikEquipOrPurchase();
    void OnClickPurchase(int32_t currency);
    void OnClickBack();
    void OnClickTip();
    void OnClickAdRewardGet();

    // ---- inner steps ----
    void Init();
    void CreatModle(const std::string& weaponId);
    static void ResetAni(km::ClipPlayer& player, const std::string& clip);
    void SetActionArea(const corvane::WeaponDefine& row);
    void ShowStats(const corvane::WeaponDefine& row);
    void MarkEquipped();
    void PlayRewardAd();
    void OnRewardAdResult(bool success);
    void TipOfNoEnoughCoin();
    void OnCooling(float secondsLeft);
    void OnPurchaseClose();
    void DestroyModel();
    // Enables the first `value` active images under `bar` (its own first) and disables the rest.
    static void SetBar(const km::Handle<km::GameObject>& bar, int32_t value);

    // ---- operations nothing calls ----
    void OnEquipOrPurchase();
    void SetBgColor();
    static int32_t GetSkinID(int32_t originalId);
    static const corvane::WeaponDefine* GetSkinWeaponByOriginalId(int32_t originalId);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int32_t SelectedId() const { return currWeapon ? currWeapon->id : -1; }
    int32_t State() const;
    RewardedAdButton ad_;
    std::optional<corvane::WeaponDefine> adRow_;
    km::TweenHandle unlockDelay_;
};
