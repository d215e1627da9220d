#pragma once
// PurchaseSuccess: the gain-weapon screen ("UnPack/Gain_weaponNew"), opened by the screen where a
// weapon was obtained: its picture, grade badge and background tier, name, fragment count and
// stat texts, two settle effects, its clips and a short run of sounds.
//
// Use (WeaponRules::OpenGainScreen does the first three):
//   instantiate the template; set OnPurchaseClose (runs once, when the screen is destroyed);
//   OnShow(row, type, isLevel10); then set the opener's own references: isWinPanel (the main
//   button equips the weapon and closes), backpackPanelMgr (either form of the backpack: the
//   buttons update its selected cell), shopPanel (the main button runs the shop's action),
//   weaponUnlock (the buttons also destroy the unlock page's parent).
//
// Forms by WeaponUnlockType: Shop plays the unlock animation (ShowUnlockAnim: the unlock group
// shown, "GainWeaponClipAni" of RewardAnim, sounds at 0.15, 0.55, 1.75 and 2.3 s, the frame
// animation at 1.75 s, and at the clip's end the close button, "GainWeaponAni" of OpenAnim,
// UI_LEVELUP and the settle effects); RewardBox shows the buy button with the price (a buy with
// too few dollars shows the shortage tip and writes nothing; otherwise dollars, then Own, then
// the unlock animation); Normal shows the settle effects at once. The close button cancels the
// pending frame and end steps; the other steps do nothing once the screen is gone. The settle
// effects are two copies of `goFx`, the second mirrored (x and the yaw negated), its particles a
// second after the first's while it exists. On its first frame the screen's canvas takes the
// camera of the scene object "CameraShop" and the buttons are wired. Main thread only.

#include <functional>

#include "data/TableData.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/widgets/FrameAnim.h"
#include "weapons/WeaponUnlockType.h"
#include "weapons/backpack/BackpackScreen.h"
#include "weapons/shop/WeaponShopPanel.h"
#include "weapons/unlock/WeaponUnlockInfo3D.h"

class PurchaseSuccess : public km::Component {
public:
    static constexpr const char* kCameraShop = "CameraShop";
    static constexpr const char* kClipAni = "GainWeaponClipAni";
    static constexpr const char* kOpenAni = "GainWeaponAni";

    // ---- set by code ----
    corvane::WeaponDefine mWeapon;
    bool isWinPanel = false;
    km::Handle<WeaponShopPanel> shopPanel;
    km::Handle<BackpackScreen> backpackPanelMgr;
    km::Handle<WeaponUnlockInfo3D> weaponUnlock;
    std::function<void()> OnPurchaseClose;
    km::Handle<km::GameObject> go_fx_left;
    km::Handle<km::GameObject> go_fx_right;
    km::TweenHandle TweenLtd;
    km::TweenHandle DelayLtd;
    km::Handle<km::GameObject> NoEnoughCoin;

    // ---- template ----
    km::Handle<km::Image> currWeapon;
    km::Handle<km::Image> mLevel;
    km::Handle<km::Text> weaponName;
    km::Handle<km::GameObject> goPropertyRiflt;
    km::Handle<km::GameObject> goPropertyShotGun;
    km::Handle<km::Text> prepareSpeedRatioText;
    km::Handle<km::Text> bulletSpeedRatioText;
    km::Handle<km::Text> magnificationRatioText;
    km::Handle<km::Text> chamberCapacityText;
    km::Handle<km::Text> attackRangeText;
    km::Handle<km::ClipPlayer> mainAni;
    km::Handle<km::ClipPlayer> ani;
    km::Handle<km::ClipPlayer> RewardAnim;
    km::Handle<km::ClipPlayer> OpenAnim;
    km::Handle<km::GameObject> RewardRoot;
    km::Handle<km::GameObject> RewardBg;
    km::Handle<km::Image> RewardLevel;
    km::Handle<km::Image> RewardIcon;
    km::Handle<km::Text> RewardTxt;
    km::Handle<km::GameObject> RewardCir;
    km::Handle<FrameAnim> FrameImage;
    km::Handle<km::Button> purchase;
    km::Handle<km::Button> btnClose;
    km::Handle<km::Button> BtnPurchase;
    km::Handle<km::Text> TxtPurchase;
    km::Handle<km::GameObject> goFx;

    void OnShow(const corvane::WeaponDefine& row, WeaponUnlockType type, bool isLevel10);

    void OnGetWeapon();
    void OnPurchase();
    void OnClose();
    void OnPurchaseClick();

    void ShowUnlockAnim();
    void PlaySettleFx();
    void LoadWeaponShowImg(int32_t id);
    void LoadLevelImg(const corvane::WeaponDefine& row);
    void TipOfNoEnoughCoin(const corvane::WeaponDefine& row);

    void Start() override;
    void OnDestroy() override;

private:
    void ShowStats(const corvane::WeaponDefine& row);
};
