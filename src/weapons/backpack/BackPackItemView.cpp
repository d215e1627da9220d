/*
 * Runs one weapon cell: InitializeData fills it from the weapon's row and the player's record, and
 * clicks then move it between its selected, released and equipped looks. The panel behind
 * backPackPanel holds what the cells share: the previous and current cell and the equipped cell of
 * each type. OnSelectState and OnReleaseState are a pair, one enlarging the cell and the other
 * restoring it. Both work from the size measured in Awake, so that has to come first.
 */
#include "weapons/backpack/BackPackItemView.h"

#include <algorithm>
#include <string>

#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "frame/core/Core.h"
#include "ui/UIManager.h"
#include "ui/widgets/HandleSteps.h"
#include "weapons/WeaponRules.h"
#include "weapons/backpack/BackPackPanelView.h"

namespace {

constexpr const char* kStateError = "Exit erro WeaponState=：ShowWeaponState";

// Gives 0 without a proxy, so the level-locked weapon then reads as still locked.
int32_t BestLevel() {
    const Qel::Data::PlayerProxy* p =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    return p ? p->maxlevel() : 0;
}

}  // namespace

void BackPackItemView::Awake() {
    if (const km::RectTransform* rect = GetGameObject()->GetComponent<km::RectTransform>()) {
        // The resting size, taken once before any selection. Enlarging starts from these values
        // instead of the current size, so repeated selections do not build on each other.
        width = rect->GetSizeDelta().x;
        height = rect->GetSizeDelta().y;
    }
}

void BackPackItemView::Start() {
    const km::Handle<BackPackItemView> me = GetHandleAs<BackPackItemView>();
    BindClick(mButton, me, &BackPackItemView::OnSelectWeapon);
    BindClick(btnBuy, me, &BackPackItemView::OnPurchase);
    BindClick(btnEquip, me, &BackPackItemView::OnEquip);
    BindClick(btnAd, me, &BackPackItemView::OnClickByAd);
}

BackpackScreen* BackPackItemView::Screen() const {
    return backPackPanel.Get();
}

void BackPackItemView::InitializeData() {
    const corvane::WeaponDefine* row = WeaponRules::Row(weaponId);
    if (!row) {
        // An unknown id clears the kept row, so no data of an earlier weapon remains; the cell's
        // pictures and marks are left as they were.
        weaponItem.reset();
        return;
    }
    weaponItem = *row;
    // The false keeps the badge at the size laid out in the cell instead of the sprite's native
    // size.
    WeaponRules::ShowGradeBadge(weaponLevel.Get(), row->grade, false);
    if (corvane::ShopWeaponUI* ui = weaponUI.Get()) ui->CreatModle(std::to_string(weaponId));
    InitState();
    SetWeaponName();
}

void BackPackItemView::SetWeaponName() {
    if (State() == corvane::data::Own) {
        SetText(weaponName, weaponItem ? weaponItem->name : "");
    } else {
        const std::vector<int32_t>& list = UIManager::rewardWeaponList();
        const auto it = std::find(list.begin(), list.end(), weaponId);
        // The unlock level follows from the place in the reward list: the first entry gives 10,
        // the third 30. 0 stands for "not in the list" and leaves the name empty.
        const int32_t level = it == list.end() ? 0 : 10 * static_cast<int32_t>(it - list.begin() + 1);
        if (level == 0) {
            SetText(weaponName, "");
            return;
        }
        SetText(weaponName, "Lv." + std::to_string(level) + " Unlock");
    }
    // Replaces the name or level text chosen above, even for an owned weapon, as long as the best
    // level is below kLevelLockedBelow.
    if (weaponId == kLevelLockedWeapon && BestLevel() < kLevelLockedBelow)
        SetText(weaponName, "Lv." + std::to_string(kLevelLockedBelow) + " Unlock");
}

void BackPackItemView::InitState() {
    // These marks are cleared first so that the branches below only need to switch on the one that
    // applies.
    for (const auto* h : {&goAd, &goFragment, &goEquipSelect, &goBuySelect, &goAdSelect, &goEquipedSelect})
        SetActive(*h, false);
    const int32_t s = State(true);
    // The order of the tests matters: a weapon in use shows its equipped mark before the ad test
    // is reached, and an Inactive ad weapon shows the ad mark instead of the lock.
    if (s == corvane::data::Own && corvane::Player::instance().IsWeaponInUse(weaponId)) {
        SetActive(goEquipedSelect, true);
        // Records this cell as the equipped one of its type in the panel's shared map.
        if (BackPackPanelView* view = backPackPanel.Get())
            view->curItemUiDic[weaponType] = GetHandleAs<BackPackItemView>();
    } else if (IsRewardAdWeapon(weaponId)) {
        SetActive(goAd, true);
    } else if (s == corvane::data::Inactive) {
        // The last known state with a mark of its own: an InStock weapon, or an owned one not in
        // use, passes through without a mark and without an error.
        SetActive(Lock, true);
    } else if (s != corvane::data::Own && s != corvane::data::InStock) {
        km::Log::Error(kStateError);
    }
}

void BackPackItemView::OnSelectWeapon() {
    BackPackPanelView* view = backPackPanel.Get();
    // Selecting the same cell again must do nothing, because OnSelectState adds its offset to the
    // current position and a second run would push the point further up.
    if (!view || view->preItem.Get() == this) return;
    // Silent when no cell was selected before, so the first selection makes no sound.
    if (view->preItem.Get()) PlayChangeWeapon();
    // Hands the panel OnReleaseState, the reverse of OnSelectState, before this cell takes on its
    // selected look.
    view->MoveSelection(*this, &BackPackItemView::OnReleaseState);
    OnSelectState();
}

void BackPackItemView::OnSelectState() {
    if (km::Image* bg = mBg.Get()) bg->SetSprite(mBgSelect);
    if (km::RectTransform* rect = GetGameObject()->GetComponent<km::RectTransform>())
        rect->SetSizeDelta({width * multiple, height * multiple});
    if (km::RectTransform* point = mPoint.Get()) {
        point->GetTransform().SetLocalScale(glm::vec3(multiple));
        // Shifts the point by half of the added height. With a multiple of 1.2 and a height of 200
        // the cell grows by 40 and the point moves by 20.
        point->SetAnchoredPosition(point->GetAnchoredPosition() +
                                   glm::vec2(0.0f, (multiple - 1.0f) * height * 0.5f));
    }
    // Cleared up front because only the ad branch below sets it again.
    SetActive(goLockedAd, false);
    const int32_t s = State();
    if (s == corvane::data::Own) {
        const bool inUse = corvane::Player::instance().IsWeaponInUse(weaponId);
        // Exactly one of the two marks is on for an owned weapon: equipped when it is in use,
        // otherwise the equip choice.
        SetActive(goEquipedSelect, inUse);
        SetActive(goEquipSelect, !inUse);
    } else if (IsRewardAdWeapon(weaponId)) {
        SetActive(goAdSelect, true);
        // The ad choice stays visible while ad rewards are not open, with the locked mark added to
        // it.
        SetActive(goLockedAd, !UIManager::IsOpenAdRewardFun());
    } else if (s != corvane::data::Inactive && s != corvane::data::InStock) {
        km::Log::Error(kStateError);
    }
    BackPackPanelView* view = backPackPanel.Get();
    // The cell's own look is finished by now, so without a panel it still appears selected and
    // only the model and property display are skipped.
    if (!view) return;
    view->curItemUI = GetHandleAs<BackPackItemView>();
    view->OnModelDisplay(std::to_string(weaponId));
    view->SetCurWeaponProperty(*this);
}

void BackPackItemView::OnReleaseState() {
    SetActive(goEquipSelect, false);
    SetActive(goBuySelect, false);
    SetActive(goAdSelect, false);
    // The equipped mark outlives the selection: it is removed only when the weapon is not in use.
    if (!corvane::Player::instance().IsWeaponInUse(weaponId)) SetActive(goEquipedSelect, false);
    if (km::Image* bg = mBg.Get()) bg->SetSprite(mBgNonSelect);
    if (km::RectTransform* rect = GetGameObject()->GetComponent<km::RectTransform>())
        rect->SetSizeDelta({width, height});
    if (km::RectTransform* point = mPoint.Get()) {
        point->GetTransform().SetLocalScale(glm::vec3(1.0f));
        // Sets the origin instead of subtracting the offset, so the point's resting position must
        // be zero in the layout; any other would be lost after the first release.
        point->SetAnchoredPosition({0.0f, 0.0f});
    }
}

void BackPackItemView::OnEquip() {
    // The player's record changes first, then this cell's marks, and last the panel is told which
    // cell now carries the equipped mark.
    WeaponRules::Equip(weaponId);
    SetActive(goEquipSelect, false);
    SetActive(goEquipedSelect, true);
    if (BackPackPanelView* view = backPackPanel.Get())
        view->TakeEquippedMark(*this, &BackPackItemView::goEquipedSelect);
}

void BackPackItemView::OnPurchaseAndEquip() {
    // No money is handled here; the step is the same as a plain equip.
    OnEquip();
}

void BackPackItemView::OnReceiveWeapon() {
    // Changes marks only: the equip choice replaces the buy choice, and the player's record is not
    // written.
    SetActive(goBuySelect, false);
    SetActive(goEquipSelect, true);
}

// backPackPanel is not among the registered fields, so it has to be set from code; the methods
// above test it before use.
KM_COMPONENT(BackPackItemView, "BackPackItemView", km::Field("weaponId", &BackPackItemView::weaponId),
             km::Field("weaponType", &BackPackItemView::weaponType),
             km::Field("multiple", &BackPackItemView::multiple),
             km::Field("mPoint", &BackPackItemView::mPoint), km::Field("mBg", &BackPackItemView::mBg),
             km::Field("mBgSelect", &BackPackItemView::mBgSelect),
             km::Field("mBgNonSelect", &BackPackItemView::mBgNonSelect),
             km::Field("weaponUI", &BackPackItemView::weaponUI),
             km::Field("weaponLevel", &BackPackItemView::weaponLevel),
             km::Field("weaponName", &BackPackItemView::weaponName),
             km::Field("goAd", &BackPackItemView::goAd), km::Field("Lock", &BackPackItemView::Lock),
             km::Field("goFragment", &BackPackItemView::goFragment),
             km::Field("goEquipSelect", &BackPackItemView::goEquipSelect),
             km::Field("goBuySelect", &BackPackItemView::goBuySelect),
             km::Field("goAdSelect", &BackPackItemView::goAdSelect),
             km::Field("goEquipedSelect", &BackPackItemView::goEquipedSelect),
             km::Field("goLockedAd", &BackPackItemView::goLockedAd),
             km::Field("mButton", &BackPackItemView::mButton), km::Field("btnBuy", &BackPackItemView::btnBuy),
             km::Field("btnEquip", &BackPackItemView::btnEquip),
             km::Field("btnAd", &BackPackItemView::btnAd));
