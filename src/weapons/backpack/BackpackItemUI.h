#pragma once
// BackpackItemUI: one weapon cell of the backpack ("UnPack/BackpackItem"), made by the screen
// (BackpackPanelMgr) for each id of a tab's show order. The screen sets weaponId, backpackPanel
// and weaponType, then calls InitializeData.
//
// Unselected look (InitState), by the weapon's state in the record:
//   ad-reward weapon (UIManager::RewardWeaponDic) not Own: common_notGain and AdColleting;
//   Own: the owned look: in use -> select_gain (the current selected look), equipLogo and the
//     screen's curItemUiDic entry of its type; else common_gain; text_weaponName shows the
//     name except for an ordinary weapon in use; acquired and common_gain shown;
//   InStock: common_notGain and collected with "max/max";
//   Inactive, fragments b < max: common_notGain, collecting with "b/max" and the slider at
//     b / max, go_randomAd when the screen's adWeapon is this weapon;
//   Inactive, b >= max: the weapon is put in stock and the look built again;
//   another state value: "Exit erro WeaponState=：ShowWeaponState" on the error log.
//   Under the A/B switch ContrastTest::IsRemoveCurrency (off) a weapon InStock or complete is
//   made Own at once instead.
//   A weapon without an entry in the record reads as Inactive (one log line, BackpackCell).
//   Every look ends with CheckCompoundState: redPoint exactly when InStock and dollars >= price.
//
// Selection (OnSelectWeapon, btn_Select): nothing when already the screen's preItem; else
// SE_CHANGEWEAPON, the previous cell's ResetPreItem, then the selected look and action group of
// the state (go_Equip for an Own weapon not in use, go_Puechase with the price for InStock,
// go_ByAd with btn_lock/btn_unlock by UIManager::IsOpenAdRewardFun for an ad-reward weapon not
// owned, go_RandomAd with the offered count for the daily offer's weapon), then the screen shows
// its model and stats.
//
// Daily ad offer (only for the screen's adWeapon): CheckCurFragment computes the offer when the
// cell is selected (missing > 30: 10; missing < 10: the missing count; else the error line
// "Radom Exit Error:CheckCurFragment<missing>" and nothing) and keeps the new total in
// pendingFragments; OnClickRandomAd runs the rewarded ad (5 s time-out, "ENTER"/BAG reported
// after every result, no no-ad tip); only OnPlayAdComplete, after a watched ad, credits the
// fragments, counts the watched offer and stores today's date under "DAY_WEAPON_AD".
// Main thread only.

#include <cstdint>
#include <optional>

#include "data/TableData.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/RewardedAdButton.h"
#include "weapons/backpack/BackpackCell.h"

class BackpackPanelMgr;

class BackpackItemUI : public BackpackCell {
public:
    // ---- set by the screen (with weaponId and weaponType) ----
    km::Handle<BackpackPanelMgr> backpackPanel;

    // ---- kept by the cell ----
    km::Handle<km::GameObject> curSelectBg;
    // The fragment total the daily offer grants once its ad was watched; none when no offer.
    std::optional<int32_t> pendingFragments;

    // ---- template ----
    km::Handle<km::Image> weaponIcon;
    km::Handle<km::Image> weaponLevel;
    km::Handle<km::Text> weaponName;
    km::Handle<km::Text> text_weaponName;
    km::Handle<km::GameObject> common_notGain;
    km::Handle<km::GameObject> common_gain;
    km::Handle<km::GameObject> collecting;
    km::Handle<km::Text> text_collecting;
    km::Handle<km::Slider> collectingSlider;
    km::Handle<km::GameObject> collected;
    km::Handle<km::Text> text_collected;
    km::Handle<km::GameObject> acquired;
    km::Handle<km::GameObject> AdColleting;
    km::Handle<km::GameObject> equipLogo;
    km::Handle<km::GameObject> redPoint;
    km::Handle<km::GameObject> go_randomAd;
    km::Handle<km::GameObject> select_notGain;
    km::Handle<km::GameObject> select_gain;
    km::Handle<km::GameObject> go_Equip;
    km::Handle<km::GameObject> go_Puechase;
    km::Handle<km::Text> price;
    km::Handle<km::GameObject> go_ByAd;
    km::Handle<km::GameObject> btn_lock;
    km::Handle<km::GameObject> btn_unlock;
    km::Handle<km::GameObject> go_RandomAd;
    km::Handle<km::Text> fragmentCount;
    km::Handle<km::GameObject> loading;
    km::Handle<km::GameObject> watchVideo;
    km::Handle<km::Button> btn_Select;
    km::Handle<km::Button> btn_Equip;
    km::Handle<km::Button> btn_Purchase;
    km::Handle<km::Button> btn_ByAd;
    km::Handle<km::Button> btn_RnadomAd;
    km::Handle<km::GameObject> equip_EN;
    km::Handle<km::GameObject> equip_CN;

    // ---- called by the screen ----
    void InitializeData() override;
    void OnSelectWeapon() override;
    void CheckCompoundState();
    void ResetPreItem();

    // ---- buttons and the gain-weapon screen (OnPurchase, OnClickByAd: BackpackCell) ----
    void OnEquip();
    void OnClickRandomAd();
    void OnPurchaseAndEquip() override;
    void OnReceiveWeapon() override;

    // ---- inner steps ----
    void InitState();
    void SetFalse();
    void OnSelect(const km::Handle<km::GameObject>& go);
    void ResetClickState();
    void CheckCurFragment(const corvane::WeaponDefine& row);
    void OnPlayAdComplete();

    BackpackScreen* Screen() const override;
    // The screen's adWeapon is this cell's weapon.
    bool IsAdWeapon() const;

    void Awake() override;

private:
    void OwnedLook();
    RewardedAdButton ad_;
};
