#pragma once
// BackpackPanelMgr: the game's weapon screen ("UnPack/BackpackPanelNew"): a rifle tab and a
// shotgun tab, a column of weapon cells per tab (BackpackItemUI), the selected weapon's 3D model
// ("Weapon/WeaponPrefabBackpack/<id>") with its name, grade badge and stat bars, a tip panel and
// the player's dollars. Openers only instantiate the template; the screen fills itself on its
// first frame (the dollars, the buttons, "CameraShop" as its canvas camera, the rifle tab).
//
// Tabs: a tab's cells are built the first time it opens, in WeaponShowContrl's order, and kept,
// hidden while the other tab is open; a reopened tab builds nothing and selects its weapon in
// use again. The weapon in use is selected; when it has no cell (an id outside the order, or
// none) the first id of the order is, with one log line. preType starts at Bow, which no tab
// uses, so that the first opening runs; pressing the open tab does nothing.
//
// Buying (OnPurchase, a cell's buy button) pays every weapon in dollars, whatever its currency
// (the shortage tip still names the row's currency), then opens the gain-weapon screen in its
// Shop form with this screen as its backpack (its buttons update the selected cell), hides the
// model until that screen is gone, and refreshes the buyable marks (a tab's point shows while
// one of its cells is InStock within the dollars).
//
// Back (btnBack) builds the menu root, plays its entry clip and sends "ready", in any scene,
// then destroys the screen and its model. OnAdRewardClick (an ad-reward cell's button) destroys
// the screen and its model for good and opens the watch-ads offer of the selected weapon.
//
// The daily ad offer: CheckRandomAd picks today's weapon (-1 after totalAdCount offers or once
// taken today) and draws it from the lucky-draw list (RandomAd); the cells show the offer for
// adWeapon only, which nothing in the game sets. On a screen whose safe area is shorter than the
// screen (a notch) the model sits kNotchDrop lower. Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/TableData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "weapons/backpack/BackpackItemUI.h"

class PurchaseSuccess;

class BackpackPanelMgr : public km::Component {
public:
    static constexpr int32_t totalAdCount = 10;
    static constexpr const char* DAY_WEAPON_AD = "DAY_WEAPON_AD";
    static constexpr const char* kCameraShop = "CameraShop";
    static constexpr float kNotchDrop = 0.03f;

    // ---- state ----
    int32_t preType = 20000;  // Bow: no tab
    std::map<int32_t, std::vector<km::Handle<km::GameObject>>> typeList;
    std::map<int32_t, km::Handle<BackpackItemUI>> itemDic;
    std::map<int32_t, km::Handle<BackpackItemUI>> curItemUiDic;
    km::Handle<BackpackItemUI> preItem;
    km::Handle<BackpackItemUI> curItemUI;
    km::Handle<km::GameObject> currDispaly;
    km::Handle<PurchaseSuccess> purchaseSuss;
    km::Handle<km::GameObject> NoEnoughCoin;
    km::Handle<km::Camera> mCamera;
    std::optional<corvane::WeaponDefine> adWeapon;

    // ---- template ----
    km::Handle<km::Button> btn_Riflt;
    km::Handle<km::Button> btn_Shotgun;
    km::Handle<km::GameObject> select_Riflt;
    km::Handle<km::GameObject> select_ShotGun;
    km::Handle<km::GameObject> point_rifle;
    km::Handle<km::GameObject> point_shotGun;
    km::Handle<km::GameObject> content;
    km::Handle<km::GameObject> rifleProperties;
    km::Handle<km::GameObject> riflePropertiesTxt;
    km::Handle<km::GameObject> shotGunProperties;
    km::Handle<km::GameObject> shotGunPropertiesTxt;
    km::Handle<km::Slider> prepareSlider;
    km::Handle<km::Slider> bulletSlider;
    km::Handle<km::Slider> magnificationSlider;
    km::Handle<km::Slider> cartridgeSlider;
    km::Handle<km::Slider> attackRangeSlider;
    km::Handle<km::Text> prepareSpeedRatioText;
    km::Handle<km::Text> bulletSpeedRatioText;
    km::Handle<km::Text> magnificationRatioText;
    km::Handle<km::Text> cartridgeCapacityTxt;
    km::Handle<km::Text> attackRangeTxt;
    km::Handle<km::Text> curWeaponName;
    km::Handle<km::Image> curWeaponGrade;
    km::Handle<km::Button> btn_Tip;
    km::Handle<km::GameObject> tip;
    km::Handle<km::Button> btnBack;
    km::Handle<km::Text> text_Coins;
    km::Handle<km::Canvas> mCanvas;
    km::Handle<km::Image> changeBullet;
    km::Handle<km::Image> bulletSpeed;
    km::Handle<km::Image> sightDistance;
    km::Handle<km::Image> chamberCapacity;
    km::Handle<km::Image> AttackRange;
    std::shared_ptr<const km::Sprite> changeBullet_CN;
    std::shared_ptr<const km::Sprite> bulletSpeed_CN;
    std::shared_ptr<const km::Sprite> sightDistance_CN;
    std::shared_ptr<const km::Sprite> chamberCapacity_CN;
    std::shared_ptr<const km::Sprite> AttackRange_CN;

    // ---- called by the cells ----
    void OnModelDisplay(const std::string& weaponId);
    void SetCurWeaponProperty(BackpackItemUI& cell);
    void OnPurchase(const corvane::WeaponDefine& row);
    void OnAdRewardClick();
    // ---- the gain-weapon screen's close callback ----
    void OnPurchaseClose();
    // ---- buttons ----
    void OnChooseRiflt();
    void OnChooseShotGun();
    void OnClickBack();
    void OnClickTip();

    // ---- inner steps ----
    void SetWeaponType(int32_t type);
    void SetDisable();
    void InitWeaponModel(int32_t type);
    void Refresh();
    bool Check(int32_t type) const;
    void CreatModle(const std::string& weaponId);
    void ShowWeaponInfo(const corvane::WeaponDefine& row);
    void PropertiesShow(bool isRifle);
    void OnPurchaseSuccess(const corvane::WeaponDefine& row);
    void TipOfNoEnoughCoin(const corvane::WeaponDefine& row);
    void ReloadMap();

    // ---- the daily ad offer ----
    static int32_t CheckRandomAd();
    static bool WatchedDayAdReward();
    static int32_t RandomAd(int32_t curCount);
    static std::vector<const corvane::WeaponDefine*> GetWeapons(
        int32_t count, const std::vector<const corvane::WeaponDefine*>& rows);
    static int32_t GetRandomWeapon(const std::vector<const corvane::WeaponDefine*>& rows);

    void Start() override;

private:
    // The cell of the weapon in use of `type`, else (one log line) the first of its order.
    BackpackItemUI* InUseCell(int32_t type);
    void DestroyModel();
};
