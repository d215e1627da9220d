/*
 * Turns a weapon's state in the player's record into the set of objects a backpack cell shows, and
 * changes that set on selection, purchase, equipping and a watched ad. InitializeData must come
 * first, since it fills weaponItem, and the look, the red point and the selection do nothing for
 * the weapon while that is empty. InitState builds the unselected look from scratch;
 * OnSelectWeapon lays the selected look over it and ResetPreItem takes that off again. The
 * purchase callbacks switch single objects instead of rebuilding. State shared between cells, such
 * as the current selection, the cells in use and the daily ad weapon, lives on the screen.
 */
#include "weapons/backpack/BackpackItemUI.h"

#include <string>

#include "data/player/DateText.h"
#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "frame/startup/Global.h"
#include "services/ads/ContrastTest.h"
#include "ui/UIManager.h"
#include "ui/widgets/HandleSteps.h"
#include "weapons/WeaponRules.h"
#include "weapons/backpack/BackpackPanelMgr.h"

void BackpackItemUI::Awake() {
    const km::Handle<BackpackItemUI> me = GetHandleAs<BackpackItemUI>();
    BindClick(btn_Equip, me, &BackpackItemUI::OnEquip);
    BindClick(btn_Purchase, me, &BackpackItemUI::OnPurchase);
    BindClick(btn_Select, me, &BackpackItemUI::OnSelectWeapon);
    BindClick(btn_ByAd, me, &BackpackItemUI::OnClickByAd);
    BindClick(btn_RnadomAd, me, &BackpackItemUI::OnClickRandomAd);
    SetActive(equip_EN, !Global::isCnVersion());
    SetActive(equip_CN, Global::isCnVersion());

    // The ad button is set up once here; OnClickRandomAd only presses it.
    ad_.owner = GetHandleAs<km::Component>();
    ad_.button = btn_RnadomAd;
    ad_.playFace = watchVideo;
    ad_.spinner = loading;
    ad_.timeout = 5.0f;
    ad_.adTimeout = 5.0f;
    ad_.tag = "ENTER";
    ad_.type = RewardedAdType::BAG;
    ad_.report = RewardedAdButton::Report::EveryResult;
    ad_.tip = RewardedAdButton::Tip::None;
    // The callback holds a handle rather than `this`, so an ad that finishes after the cell is
    // gone does nothing.
    ad_.onGranted = [me] {
        if (BackpackItemUI* cell = me.Get()) cell->OnPlayAdComplete();
    };
}

BackpackScreen* BackpackItemUI::Screen() const {
    return backpackPanel.Get();
}

// Turns false as soon as the screen's adWeapon is reset, which is how a used offer disappears from
// the cell.
bool BackpackItemUI::IsAdWeapon() const {
    const BackpackPanelMgr* screen = backpackPanel.Get();
    return screen && screen->adWeapon && screen->adWeapon->id == weaponId;
}

void BackpackItemUI::InitializeData() {
    const corvane::WeaponDefine* row = WeaponRules::Row(weaponId);
    if (!row) {
        // Clearing the row keeps a reused cell from showing or selling the weapon it held before.
        weaponItem.reset();
        return;
    }
    weaponItem = *row;
    WeaponRules::ShowGradeBadge(weaponLevel.Get(), row->grade);
    WeaponRules::ShowWeaponPicture(weaponIcon.Get(), weaponId);
    SetText(weaponName, row->name);
    InitState();
}

void BackpackItemUI::SetFalse() {
    for (const auto* h : {&go_Equip, &go_Puechase, &collecting, &collected, &acquired, &equipLogo,
                          &select_notGain, &select_gain, &AdColleting, &go_ByAd, &go_RandomAd})
        SetActive(*h, false);
}

void BackpackItemUI::OwnedLook() {
    corvane::Player& player = corvane::Player::instance();
    const bool inUse = player.IsWeaponInUse(weaponId);
    if (inUse) {
        SetActive(select_gain, true);
        // Remembered so that the next OnSelect can hide this background before it shows another.
        curSelectBg = select_gain;
        SetActive(equipLogo, true);
        if (BackpackPanelMgr* screen = backpackPanel.Get())
            screen->curItemUiDic[weaponType] = GetHandleAs<BackpackItemUI>();
    } else {
        SetActive(common_gain, true);
    }
    // Only an ordinary weapon in use skips this; its text_weaponName keeps whatever it had.
    if (!inUse || IsRewardAdWeapon(weaponId)) SetText(text_weaponName, weaponItem ? weaponItem->name : "");
    SetActive(acquired, true);
    SetActive(common_gain, true);
}

// Starts from SetFalse, so each branch only has to switch on its own objects. It can also write to
// the record: a weapon with enough fragments changes state here, and the look is then built from
// the new state.
void BackpackItemUI::InitState() {
    if (!weaponItem) return;
    SetFalse();
    corvane::Player& player = corvane::Player::instance();
    // The only read that asks for the log line; the selection and the red point read the state
    // silently, so a missing entry is not reported again on every click.
    const int32_t s = State(true);
    const int32_t max = weaponItem->maxFragmentCount;
    // Tested before the other states, so an ad-reward weapon never reaches the fragment and stock
    // branches below.
    if (IsRewardAdWeapon(weaponId)) {
        if (s == corvane::data::Own) {
            OwnedLook();
        } else {
            SetActive(common_notGain, true);
            SetActive(AdColleting, true);
        }
    } else if (s == corvane::data::Own) {
        OwnedLook();
    } else if (ContrastTest::IsRemoveCurrency &&
               (s == corvane::data::InStock ||
                (s == corvane::data::Inactive && player.GetFragmentCounts(weaponId) >= max))) {
        // The A/B switch that skips the sale: a completed weapon is owned at once.
        player.SetWeaponOwn(weaponId);
        // The second pass relies on the record now saying Own. It also runs CheckCompoundState, so
        // this pass returns at once.
        InitState();
        return;
    } else if (s == corvane::data::InStock) {
        SetActive(common_notGain, true);
        SetActive(collected, true);
        SetText(text_collected, km::Format("{0}/{1}", max, max));
    } else if (s == corvane::data::Inactive) {
        const int32_t b = player.GetFragmentCounts(weaponId);
        // With max 40, a count of 40 moves the weapon to stock and the second pass shows "40/40";
        // a count of 10 falls through to "10/40" with the slider at 0.25.
        if (b >= max) {
            player.SetWeaponInStock(weaponId);
            InitState();
            return;
        }
        SetActive(common_notGain, true);
        SetActive(collecting, true);
        SetActive(go_randomAd, IsAdWeapon());
        SetText(text_collecting, km::Format("{0}/{1}", b, max));
        if (km::Slider* slider = collectingSlider.Get())
            slider->SetValue(max > 0 ? static_cast<float>(b) / static_cast<float>(max) : 0.0f);
    } else {
        km::Log::Error("Exit erro WeaponState=：ShowWeaponState");
    }
    CheckCompoundState();
}

// Reads state and dollars afresh, so it can be called alone after a purchase without rebuilding
// the look.
void BackpackItemUI::CheckCompoundState() {
    if (!weaponItem) return;
    SetActive(redPoint,
              WeaponRules::IsBuyable(State(), corvane::Player::instance().dollars(), weaponItem->price));
}

// Hides the equip, purchase and random-ad groups, so a caller must switch on its own group after
// this call, not before. The old background is hidden before the new one is shown, which keeps it
// visible when both are the same object.
void BackpackItemUI::OnSelect(const km::Handle<km::GameObject>& go) {
    SetActive(go_Equip, false);
    SetActive(go_Puechase, false);
    SetActive(go_RandomAd, false);
    SetActive(curSelectBg, false);
    curSelectBg = go;
    SetActive(go, true);
}

void BackpackItemUI::ResetClickState() {
    // The screen gets the reset step as a member pointer and applies it to the previously selected
    // cell.
    if (BackpackPanelMgr* screen = backpackPanel.Get())
        screen->MoveSelection(*this, &BackpackItemUI::ResetPreItem);
}

void BackpackItemUI::OnSelectWeapon() {
    BackpackPanelMgr* screen = backpackPanel.Get();
    // Must come before ResetClickState, which moves the selection to this cell.
    if (screen && screen->preItem.Get() == this) return;
    PlayChangeWeapon();
    ResetClickState();
    if (weaponItem) {
        const int32_t s = State();
        if (IsRewardAdWeapon(weaponId) && s != corvane::data::Own) {
            // Read once, so that exactly one of btn_lock and btn_unlock is shown.
            const bool open = UIManager::IsOpenAdRewardFun();
            OnSelect(select_notGain);
            SetActive(go_ByAd, true);
            SetActive(btn_lock, !open);
            SetActive(btn_unlock, open);
        } else if (s == corvane::data::Own) {
            OnSelect(select_gain);
            // A weapon already in use gets the selected background but no equip button.
            SetActive(go_Equip, !corvane::Player::instance().IsWeaponInUse(weaponId));
        } else if (s == corvane::data::InStock) {
            OnSelect(select_notGain);
            SetActive(go_Puechase, true);
            SetText(price, std::to_string(weaponItem->price));
        } else if (s == corvane::data::Inactive) {
            OnSelect(select_notGain);
            if (IsAdWeapon()) {
                CheckCurFragment(*weaponItem);
                // go_randomAd and go_RandomAd are two objects whose names differ only in case: the
                // first marks the unselected cell, the second is the action group that replaces it
                // on selection.
                SetActive(go_randomAd, false);
                SetActive(go_RandomAd, true);
            }
        } else {
            km::Log::Error("Exit erro WeaponState=:ShowWeaponState");
        }
    }
    // Without a screen the cell keeps its new look, but there is no model or stats panel to
    // update.
    if (!screen) return;
    screen->curItemUI = GetHandleAs<BackpackItemUI>();
    screen->OnModelDisplay(std::to_string(weaponId));
    screen->SetCurWeaponProperty(*this);
}

void BackpackItemUI::ResetPreItem() {
    for (const auto* h : {&go_Equip, &go_ByAd, &go_Puechase, &go_RandomAd, &select_notGain, &select_gain})
        SetActive(*h, false);
    // Selecting the cell hid this mark; it returns only while the offer still stands.
    if (IsAdWeapon()) SetActive(go_randomAd, true);
}

// The record is changed before the marks. Passing equipLogo tells the shared screen code which
// object is this cell type's equipped mark.
void BackpackItemUI::OnEquip() {
    WeaponRules::Equip(weaponId);
    SetActive(go_Equip, false);
    SetActive(equipLogo, true);
    if (BackpackPanelMgr* screen = backpackPanel.Get())
        screen->TakeEquippedMark(*this, &BackpackItemUI::equipLogo);
}

// Switches the bought weapon from the stock look to the owned look by hand, then leaves the equip
// button and the equipped mark to OnEquip.
void BackpackItemUI::OnPurchaseAndEquip() {
    SetActive(common_gain, true);
    SetActive(select_gain, true);
    SetActive(acquired, true);
    SetActive(go_Puechase, false);
    SetActive(collected, false);
    OnEquip();
}

// The same change without equipping: go_Equip is shown, so the weapon can still be equipped from
// the cell.
void BackpackItemUI::OnReceiveWeapon() {
    SetActive(collected, false);
    SetActive(go_Puechase, false);
    for (const auto* h : {&common_gain, &select_gain, &acquired, &go_Equip})
        SetActive(*h, true);
}

void BackpackItemUI::CheckCurFragment(const corvane::WeaponDefine& row) {
    const int32_t c = corvane::Player::instance().GetFragmentCounts(row.id);
    const int32_t missing = row.rewardFragmentCount - c;
    int32_t offer = 0;
    if (missing > 30) {
        offer = 10;
    } else if (missing < 10) {
        offer = missing;
    } else {
        km::Log::Error("Radom Exit Error:CheckCurFragment" + std::to_string(missing));
        pendingFragments.reset();
        return;
    }
    SetText(fragmentCount, km::Format("x{0}", offer));
    // Credited only once the ad was watched (OnPlayAdComplete).
    pendingFragments = c + offer;
}

void BackpackItemUI::OnClickRandomAd() {
    // A press is ignored while the spinner shows that an ad is still loading.
    if (IsShown(loading)) return;
    ad_.Press();
}

void BackpackItemUI::OnPlayAdComplete() {
    corvane::Player& player = corvane::Player::instance();
    if (pendingFragments) {
        player.SetFragmentCounts(weaponId, *pendingFragments);
        pendingFragments.reset();
    }
    // Reset before InitState, which would otherwise show go_randomAd again for an offer already
    // used.
    if (BackpackPanelMgr* screen = backpackPanel.Get()) screen->adWeapon.reset();
    player.SetBpAdCount(player.WatchedAdCount() + 1);
    km::Preferences::Instance().SetString(BackpackPanelMgr::DAY_WEAPON_AD, corvane::DateText::Today());
    SetActive(go_RandomAd, false);
    InitState();
    // InitState has just hidden every selected look, yet the cell is still the selected one, so
    // its background is put back last.
    OnSelect(select_notGain);
}

KM_COMPONENT(
    BackpackItemUI, "BackpackItemUI", km::Field("weaponId", &BackpackItemUI::weaponId),
    km::Field("weaponType", &BackpackItemUI::weaponType),
    km::Field("weaponIcon", &BackpackItemUI::weaponIcon),
    km::Field("weaponLevel", &BackpackItemUI::weaponLevel),
    km::Field("weaponName", &BackpackItemUI::weaponName),
    km::Field("text_weaponName", &BackpackItemUI::text_weaponName),
    km::Field("common_notGain", &BackpackItemUI::common_notGain),
    km::Field("common_gain", &BackpackItemUI::common_gain),
    km::Field("collecting", &BackpackItemUI::collecting),
    km::Field("text_collecting", &BackpackItemUI::text_collecting),
    km::Field("collectingSlider", &BackpackItemUI::collectingSlider),
    km::Field("collected", &BackpackItemUI::collected),
    km::Field("text_collected", &BackpackItemUI::text_collected),
    km::Field("acquired", &BackpackItemUI::acquired), km::Field("AdColleting", &BackpackItemUI::AdColleting),
    km::Field("equipLogo", &BackpackItemUI::equipLogo), km::Field("redPoint", &BackpackItemUI::redPoint),
    km::Field("go_randomAd", &BackpackItemUI::go_randomAd),
    km::Field("select_notGain", &BackpackItemUI::select_notGain),
    km::Field("select_gain", &BackpackItemUI::select_gain), km::Field("go_Equip", &BackpackItemUI::go_Equip),
    km::Field("go_Puechase", &BackpackItemUI::go_Puechase), km::Field("price", &BackpackItemUI::price),
    km::Field("go_ByAd", &BackpackItemUI::go_ByAd), km::Field("btn_lock", &BackpackItemUI::btn_lock),
    km::Field("btn_unlock", &BackpackItemUI::btn_unlock),
    km::Field("go_RandomAd", &BackpackItemUI::go_RandomAd),
    km::Field("fragmentCount", &BackpackItemUI::fragmentCount),
    km::Field("loading", &BackpackItemUI::loading), km::Field("watchVideo", &BackpackItemUI::watchVideo),
    km::Field("btn_Select", &BackpackItemUI::btn_Select), km::Field("btn_Equip", &BackpackItemUI::btn_Equip),
    km::Field("btn_Purchase", &BackpackItemUI::btn_Purchase),
    km::Field("btn_ByAd", &BackpackItemUI::btn_ByAd),
    km::Field("btn_RnadomAd", &BackpackItemUI::btn_RnadomAd),
    km::Field("equip_EN", &BackpackItemUI::equip_EN), km::Field("equip_CN", &BackpackItemUI::equip_CN));
