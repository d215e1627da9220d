#pragma once
// BackpackCell: what the weapon cells of both backpack screens (BackpackItemUI in the column of
// BackpackPanelMgr, BackPackItemView in the row of BackPackPanelView) hold and do alike. The
// screen sets weaponId and weaponType (and its own reference on the cell) before
// InitializeData; the cell keeps its Weapon row in weaponItem.
//
// State reads the weapon's state from the record; a weapon without an entry reads as Inactive,
// with one log line when asked to report. A weapon is an ad-reward weapon when the watch-ads
// offer lists it (UIManager::RewardWeaponDic), whether or not the offer is open. The gain-weapon
// screen calls the selected cell after a purchase: OnPurchaseAndEquip (its main button) and
// OnReceiveWeapon (its close button). OnPurchase hands the row to the screen; OnClickByAd closes
// the screen for the watch-ads offer only while UIManager::IsOpenAdRewardFun. Main thread only.

#include <cstdint>
#include <optional>

#include "data/TableData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

class BackpackScreen;

class BackpackCell : public km::Component {
public:
    int32_t weaponId = 0;
    int32_t weaponType = 0;
    std::optional<corvane::WeaponDefine> weaponItem;

    virtual void InitializeData() = 0;
    virtual void OnSelectWeapon() = 0;
    virtual void OnPurchaseAndEquip() = 0;
    virtual void OnReceiveWeapon() = 0;
    // The screen the cell belongs to, null once it is gone.
    virtual BackpackScreen* Screen() const = 0;

    void OnPurchase();
    void OnClickByAd();

    // The weapon's state in the record; Inactive when it has no entry (one log line when
    // `report`).
    int32_t State(bool report = false) const;
    static bool IsRewardAdWeapon(int32_t id);
    static void PlayChangeWeapon();
};
