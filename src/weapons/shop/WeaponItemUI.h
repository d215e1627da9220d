#pragma once
// WeaponItemUI: one cell of the weapon shop's list ("UnPack/Weapon_Item"), made by the type tabs
// (WeaponTypeManager) for each id of a tab's order; they set weaponId, weaponShop and
// weaponType, then call InitializeData.
//
// Labels by standing (ShowWeaponState on the first fill, ResetCurretInfo later):
//   in use: the name and `equip`;
//   ad-reward weapon (UIManager::IsAdRewardWeapon): Own the name; not Own "Watch video" in the
//     name text (first fill only), nothing else;
//   Own: the name;
//   InStock: `price` (currency icon and price: Coin and Diamond the plain number, Dollar its
//     short form, ad-priced "min(views, price)/price"); on the first fill `newSign` shows when
//     the weapon's name preference exists and is not 1, and for an ad-priced row exactly when
//     the views reach the price; the cool-down mask runs while the advert cool-down does;
//   Inactive: `Unlock` ("LV 25" for weapon 16, "SOON" above level 300, else "LV <level>").
// A listed weapon without a state in the record reads as Inactive (one log line).
//
// OnClick (the cell's button, found on its first child): a cell without a row logs
// ">>>>>>>>>>>>>>>不存在这款武器" and does nothing; otherwise SE_CHANGEWEAPON, a newly unlocked
// InStock weapon's new mark gives way to its price, the shop shows the model and the stats, and
// an ad-priced row whose views reach its price completes: Inactive with its unlock level's
// reward taken becomes InStock (name preference 1), and InStock becomes Own with the gain screen
// (an ad-reward weapon shows the shop's get-by-advert button instead). Main thread only.

#include <cstdint>
#include <memory>
#include <optional>

#include "data/TableData.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class WeaponShopPanel;

class WeaponItemUI : public km::Component {
public:
    static constexpr const char* kNoRow = ">>>>>>>>>>>>>>>不存在这款武器";
    static constexpr const char* kWatchVideo = "Watch video";

    // ---- set by the tabs and by InitializeData ----
    km::Handle<km::Button> btn;
    int32_t weaponId = 0;
    km::Handle<km::Image> choice;
    km::Handle<km::Text> weaponName;
    km::Handle<km::GameObject> price;
    km::Handle<km::GameObject> Unlock;
    km::Handle<km::Text> weaponPriceTxt;
    km::Handle<km::GameObject> newSign;
    km::Handle<km::GameObject> equip;
    km::Handle<km::Image> weaponLevel;
    km::Handle<km::Image> weaponIcon;
    km::Handle<WeaponShopPanel> weaponShop;
    std::optional<corvane::WeaponDefine> weaponItem;
    int32_t weaponGrade = 0;
    int32_t weaponType = 0;
    int32_t currencyType = 0;
    std::shared_ptr<const km::Sprite> img_Coin;
    std::shared_ptr<const km::Sprite> img_Dollar;
    std::shared_ptr<const km::Sprite> img_Diamond;
    std::shared_ptr<const km::Sprite> img_Ad;
    km::Handle<km::Image> currencyKind;
    km::Handle<km::Text> unlockInfo;
    km::Handle<km::Image> mask;

    void InitializeData();
    void OnClick();
    void ResetCurretInfo();
    void OnADCooling();

    // ---- inner steps ----
    void ShowWeaponState();
    void SetCurrencyKind(const corvane::WeaponDefine& row);
    void SetRewardWeapon(const corvane::WeaponDefine& row);

    // The weapon's state in the record; Inactive when it has none (one log line when `report`).
    static int32_t StateOf(int32_t id, bool report = false);
    bool IsAdPriced() const;

    void OnDestroy() override;

private:
    km::TweenHandle cooling_;
};
