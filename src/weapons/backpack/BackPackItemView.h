#pragma once
// BackPackItemView: one weapon cell of the tabbed backpack ("UnPack/BackpackItemNew"), made by
// BackPackPanelView for each id of a tab's show order. The view sets weaponId, backPackPanel and
// weaponType, then calls InitializeData. The cell reads its own size when created and wires its
// buttons on its first frame (mButton select, btnBuy buy, btnEquip equip, btnAd get by ad).
//
// InitializeData: the grade badge (not resized), the picture through weaponUI, then the look
// (InitState) and the name (SetWeaponName). An owned weapon shows its name; any other the unlock
// level of the level-reward weapons, "Lv.<10 k> Unlock" for the k-th of
// UIManager::rewardWeaponList (from 1), or an empty text for an id outside the list. Weapon 61
// shows "Lv.20 Unlock" while the best level is below 20, even when owned.
//
// Unselected look (InitState): goAd, goFragment and the selected looks hidden; Own and in use ->
// goEquipedSelect and the view's curItemUiDic entry of its type; an ordinary weapon Inactive ->
// Lock; an ad-reward weapon not in use -> goAd; a state outside 0..2 -> "Exit erro
// WeaponState=：ShowWeaponState" on the error log. States read as BackpackCell reads them.
//
// Selected (OnSelectState, when the view's preItem changes to this cell): mBg takes mBgSelect,
// the cell grows to `multiple` times its size, mPoint is scaled by `multiple` and raised by
// (multiple - 1) x height / 2; Own -> goEquipedSelect in use, else goEquipSelect; an ad-reward
// weapon not owned -> goAdSelect, with goLockedAd exactly while UIManager::IsOpenAdRewardFun is
// false; an ordinary Inactive or InStock weapon -> no action look. Then the view shows its picture
// and name. OnReleaseState undoes it (goEquipedSelect stays on the weapon in use).
// Main thread only.

#include <cstdint>
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/widgets/ShopWeaponUI.h"
#include "weapons/backpack/BackpackCell.h"

class BackPackPanelView;

class BackPackItemView : public BackpackCell {
public:
    static constexpr int32_t kLevelLockedWeapon = 61;
    static constexpr int32_t kLevelLockedBelow = 20;

    // ---- set by the view (with weaponId and weaponType) ----
    km::Handle<BackPackPanelView> backPackPanel;

    // ---- kept by the cell ----
    float multiple = 1.3f;
    float width = 0.0f;
    float height = 0.0f;

    // ---- template ----
    km::Handle<km::RectTransform> mPoint;
    km::Handle<km::Image> mBg;
    std::shared_ptr<const km::Sprite> mBgSelect;
    std::shared_ptr<const km::Sprite> mBgNonSelect;
    km::Handle<corvane::ShopWeaponUI> weaponUI;
    km::Handle<km::Image> weaponLevel;
    km::Handle<km::Text> weaponName;
    km::Handle<km::GameObject> goAd;
    km::Handle<km::GameObject> Lock;
    km::Handle<km::GameObject> goFragment;
    km::Handle<km::GameObject> goEquipSelect;
    km::Handle<km::GameObject> goBuySelect;
    km::Handle<km::GameObject> goAdSelect;
    km::Handle<km::GameObject> goEquipedSelect;
    km::Handle<km::GameObject> goLockedAd;
    km::Handle<km::Button> mButton;
    km::Handle<km::Button> btnBuy;
    km::Handle<km::Button> btnEquip;
    km::Handle<km::Button> btnAd;

    // ---- called by the view ----
    void InitializeData() override;
    void OnSelectWeapon() override;
    void OnSelectState();
    void OnReleaseState();

    // ---- buttons and the gain-weapon screen (OnPurchase, OnClickByAd: BackpackCell) ----
    void OnEquip();
    void OnPurchaseAndEquip() override;
    void OnReceiveWeapon() override;

    // ---- inner steps ----
    void InitState();
    void SetWeaponName();

    BackpackScreen* Screen() const override;

    void Awake() override;
    void Start() override;
};
