#pragma once
// BackpackScreen: what both backpack screens (the column of BackpackPanelMgr and the row of
// BackPackPanelView) hold and do alike; BackpackTabs adds the tabs of cells of one cell type.
//
// Buying (OnPurchase, a cell's buy button) pays every weapon in dollars, whatever its currency
// (the shortage tip still names the row's currency), shows the new dollars in text_Coins, opens
// the gain-weapon screen in its Shop form with this screen as its backpack (its buttons update
// the selected cell, curItemUI), hides the model until that screen is gone (OnPurchaseClose) and
// refreshes the screen's buyable marks (Refresh). OnAdRewardClick (an ad-reward cell's button)
// destroys the screen and its model for good and opens the watch-ads offer of the selected
// weapon. CreatModle shows the 3D model "Weapon/WeaponPrefabBackpack/<id>", kNotchDrop lower on a
// screen whose safe area is shorter than the screen (a notch). OnClickTip toggles `tip` and the
// second child of btn_Tip. ReloadMap builds the menu root (Game::OpenMenuRoot).
//
// The daily ad offer: CheckRandomAd picks today's weapon (-1 after totalAdCount offers or once
// taken today) and draws it from the lucky-draw list (RandomAd); the cells show the offer for
// adWeapon only, which nothing in the game sets. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/TableData.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "weapons/backpack/BackpackCell.h"

class PurchaseSuccess;

class BackpackScreen : public km::Component {
public:
    static constexpr int32_t totalAdCount = 10;
    static constexpr const char* DAY_WEAPON_AD = "DAY_WEAPON_AD";
    static constexpr float kNotchDrop = 0.03f;

    // ---- state ----
    int32_t preType = 20000;  // Bow: no tab
    std::map<int32_t, std::vector<km::Handle<km::GameObject>>> typeList;
    km::Handle<BackpackCell> curItemUI;
    km::Handle<km::GameObject> currDispaly;
    km::Handle<PurchaseSuccess> purchaseSuss;
    km::Handle<km::GameObject> NoEnoughCoin;
    std::optional<corvane::WeaponDefine> adWeapon;

    // ---- template ----
    km::Handle<km::Button> btn_Riflt;
    km::Handle<km::Button> btn_Shotgun;
    km::Handle<km::GameObject> content;
    km::Handle<km::GameObject> riflePropertiesTxt;
    km::Handle<km::GameObject> shotGunPropertiesTxt;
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
    void OnPurchase(const corvane::WeaponDefine& row);
    void OnAdRewardClick();
    // ---- the gain-weapon screen's close callback ----
    void OnPurchaseClose();
    // ---- buttons ----
    virtual void OnChooseRiflt() = 0;
    virtual void OnChooseShotGun() = 0;
    virtual void OnClickBack() = 0;
    void OnClickTip();

    // ---- inner steps ----
    virtual void Refresh() = 0;
    void SetDisable();
    void CreatModle(const std::string& weaponId);
    // Shows the stat labels of the selected weapon's type.
    virtual void PropertiesShow(bool isRifle);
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

protected:
    void DestroyModel();
    // Wires btn_Riflt, btn_Shotgun and btnBack to their steps.
    void WireTabsAndBack();
    // The Chinese edition's stat-label sprites, at native size.
    void GiveCnLabels();
    // curWeaponGrade takes the picture of a cell's badge.
    void ShowGrade(const km::Handle<km::Image>& badge);
};

// The template fields both screens register, for their KM_COMPONENT lists.
#define KM_BACKPACK_SCREEN_FIELDS(T)                                                                      \
    km::Field("btn_Riflt", &T::btn_Riflt), km::Field("btn_Shotgun", &T::btn_Shotgun),                     \
        km::Field("content", &T::content), km::Field("riflePropertiesTxt", &T::riflePropertiesTxt),       \
        km::Field("shotGunPropertiesTxt", &T::shotGunPropertiesTxt),                                      \
        km::Field("curWeaponName", &T::curWeaponName), km::Field("curWeaponGrade", &T::curWeaponGrade),   \
        km::Field("btn_Tip", &T::btn_Tip), km::Field("tip", &T::tip), km::Field("btnBack", &T::btnBack),  \
        km::Field("text_Coins", &T::text_Coins), km::Field("mCanvas", &T::mCanvas),                       \
        km::Field("changeBullet", &T::changeBullet), km::Field("bulletSpeed", &T::bulletSpeed),           \
        km::Field("sightDistance", &T::sightDistance), km::Field("chamberCapacity", &T::chamberCapacity), \
        km::Field("AttackRange", &T::AttackRange), km::Field("changeBullet_CN", &T::changeBullet_CN),     \
        km::Field("bulletSpeed_CN", &T::bulletSpeed_CN),                                                  \
        km::Field("sightDistance_CN", &T::sightDistance_CN),                                              \
        km::Field("chamberCapacity_CN", &T::chamberCapacity_CN),                                          \
        km::Field("AttackRange_CN", &T::AttackRange_CN)
