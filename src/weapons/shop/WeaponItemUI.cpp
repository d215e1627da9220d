/*
 * Fills and refreshes one shop cell and turns a tap on it into a selection in the shop panel.
 * InitializeData copies the weapon's table row, hooks the button and draws the first labels; the
 * cell of the weapon in use then selects itself. OnClick hands the row to WeaponShopPanel and lets
 * SetRewardWeapon finish a purchase paid for with advert views. The panel in turn calls
 * ResetCurretInfo and OnADCooling after a change. Standing is read from the Player record each
 * time, so the cell stores no copy of it.
 */
#include "weapons/shop/WeaponItemUI.h"

#include <algorithm>
#include <string>

#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/tween/Tweens.h"
#include "frame/core/CurrencyType.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "shooting/hud/WeaponBarRes.h"
#include "ui/UIManager.h"
#include "ui/widgets/HandleSteps.h"
#include "weapons/WeaponRules.h"
#include "weapons/shop/WeaponShopPanel.h"

namespace {

constexpr const char* kIconPath = "WeaponIcon/";

void ShowName(const km::Handle<km::Text>& h, bool on) {
    if (km::Text* t = h.Get()) t->GetGameObject()->SetActive(on);
}

}  // namespace

// Linear search of the record in which the first match wins. Only the first fill passes `report`,
// so later refreshes of the same cell do not repeat the log line.
int32_t WeaponItemUI::StateOf(int32_t id, bool report) {
    for (const auto& e : corvane::Player::instance().Info().weapons())
        if (e.key() == id) return e.value();
    if (report) km::Log::Errorf("WeaponItemUI: weapon {} has no state in the record; shown as Inactive", id);
    return corvane::data::Inactive;
}

// A cell without a row answers false, because the optional is tested before its currency is read.
bool WeaponItemUI::IsAdPriced() const {
    return weaponItem && weaponItem->currentcyType == static_cast<int32_t>(CurrencyType::RewardAdView);
}

// Needs weaponId, weaponType and weaponShop set beforehand. Each run adds a click listener, so it
// should run once per cell; a second run would make one tap call OnClick twice.
void WeaponItemUI::InitializeData() {
    km::GameObject* self = GetGameObject();
    if (self->GetTransform().GetChildCount() > 0)
        if (km::Button* b = self->GetTransform().GetChild(0)->GetGameObject()->GetComponent<km::Button>()) {
            btn = b->GetHandleAs<km::Button>();
            // The listener keeps a handle and not `this`, so a tap that arrives after the cell is
            // destroyed does nothing.
            const km::Handle<WeaponItemUI> me = GetHandleAs<WeaponItemUI>();
            b->OnClick().Add([me] {
                if (WeaponItemUI* cell = me.Get()) cell->OnClick();
            });
        }
    const corvane::WeaponDefine* row = WeaponRules::Row(weaponId);
    if (row)
        weaponItem = *row;
    else
        weaponItem.reset();
    const bool inUse = corvane::Player::instance().IsWeaponInUse(weaponId);
    ShowWeaponState();
    if (inUse) {
        // The panel's MarkEquipped looks up this entry to find the cell whose equip mark must go
        // when another weapon of the type is equipped.
        if (WeaponShopPanel* shop = weaponShop.Get())
            shop->currEquiped[weaponType] = GetHandleAs<WeaponItemUI>();
        // Selecting comes last, because the panel copies the grade badge and currency sprite that
        // ShowWeaponState has just put on this cell.
        OnClick();
    }
}

// Hides the marks first, then turns on those of the one branch that matches. The order of the
// tests matters: in use wins over ad-reward, which wins over the plain states.
void WeaponItemUI::ShowWeaponState() {
    if (!weaponItem) return;
    const corvane::WeaponDefine& row = *weaponItem;
    SetText(weaponName, row.name);
    SetActive(price, false);
    SetActive(equip, false);
    SetActive(newSign, false);
    ShowName(weaponName, false);
    SetActive(Unlock, false);
    if (km::Image* icon = weaponIcon.Get())
        icon->SetSprite(WeaponBar::SpriteOf(kIconPath + std::to_string(weaponId)));
    // Must follow the hiding of the name: for an ad-reward weapon not yet owned it writes the
    // watch label into the name text and shows it again.
    SetCurrencyKind(row);
    // Weapon 16 is tested first, so its row's level is not consulted. The next bound is strict:
    // level 300 still reads "LV 300" and 301 reads "SOON".
    if (weaponId == 16)
        SetText(unlockInfo, "LV 25");
    else if (row.unlockLevel > 300)
        SetText(unlockInfo, "SOON");
    else
        SetText(unlockInfo, "LV " + std::to_string(row.unlockLevel));
    weaponGrade = row.grade;
    WeaponRules::ShowGradeBadge(weaponLevel.Get(), row.grade);

    corvane::Player& player = corvane::Player::instance();
    const int32_t s = StateOf(weaponId, true);
    if (player.IsWeaponInUse(weaponId)) {
        SetActive(equip, true);
        ShowName(weaponName, true);
    } else if (UIManager::IsAdRewardWeapon(weaponId)) {
        if (s == corvane::data::Own)
            ShowName(weaponName, true);
        else
            SetActive(newSign, false);
    } else if (s == corvane::data::Own) {
        ShowName(weaponName, true);
    } else if (s == corvane::data::InStock) {
        km::Preferences& prefs = km::Preferences::Instance();
        // A stored -1 shows the mark. The panel writes 1 when it plays the unlock clip, so the
        // next fill hides it.
        if (prefs.HasKey(row.name)) SetActive(newSign, prefs.GetInt(row.name) != 1);
        SetActive(price, true);
        // Replaces the result of the preference test: at a price of 5, 4 views hide the mark and 5
        // show it.
        if (IsAdPriced()) SetActive(newSign, player.rewardAdViews() >= row.price);
        OnADCooling();
    } else if (s == corvane::data::Inactive) {
        SetActive(Unlock, true);
    }
}

void WeaponItemUI::SetCurrencyKind(const corvane::WeaponDefine& row) {
    // This early return leaves currencyType, the currency sprite and the price text as they were.
    if (UIManager::IsAdRewardWeapon(row.id) && StateOf(row.id) != corvane::data::Own) {
        SetText(weaponName, kWatchVideo);
        ShowName(weaponName, true);
        return;
    }
    currencyType = row.currentcyType;
    std::shared_ptr<const km::Sprite> icon;
    std::string text;
    switch (static_cast<CurrencyType>(currencyType)) {
        case CurrencyType::Coin:
            icon = img_Coin;
            text = std::to_string(row.price);
            break;
        case CurrencyType::Dollar:
            icon = img_Dollar;
            text = Global::CurrencyScaleConversion(row.price);
            break;
        case CurrencyType::Diamond:
            icon = img_Diamond;
            text = std::to_string(row.price);
            break;
        case CurrencyType::RewardAdView:
            icon = img_Ad;
            // The count is capped for display, so 7 views against a price of 5 read "5/5".
            text = km::Format("{0}/{1}", std::min(corvane::Player::instance().rewardAdViews(), row.price),
                              row.price);
            break;
        default:
            // An unknown currency keeps the sprite and text already shown, although currencyType
            // has taken the new value.
            return;
    }
    if (km::Image* kind = currencyKind.Get()) kind->SetSprite(icon);
    SetText(weaponPriceTxt, text);
}

void WeaponItemUI::OnClick() {
    if (!weaponItem) {
        km::Log::Error(kNoRow);
        return;
    }
    // Working on a copy keeps the row valid through the panel calls below, even if the cell goes
    // away during them; the me.Get() tests guard the member accesses that follow.
    const corvane::WeaponDefine row = *weaponItem;
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::SE_CHANGEWEAPON, false);
    km::Preferences& prefs = km::Preferences::Instance();
    // Must be tested before OnModelDisplay, which can write 1 to this same preference while
    // playing the unlock clip. Tested afterwards, the condition would fail and the new mark would
    // stay on.
    if (prefs.HasKey(row.name) && !UIManager::IsAdRewardWeapon(weaponId) && prefs.GetInt(row.name) != 1 &&
        StateOf(weaponId) == corvane::data::InStock) {
        SetActive(newSign, false);
        SetActive(price, true);
        SetActive(Unlock, false);
    }
    const km::Handle<WeaponItemUI> me = GetHandleAs<WeaponItemUI>();
    if (WeaponShopPanel* shop = weaponShop.Get()) {
        shop->OnModelDisplay(std::to_string(weaponId));
        if (WeaponItemUI* cell = me.Get()) shop->WeaponPropertiesSet(*cell, row);
    }
    if (me.Get()) SetRewardWeapon(row);
}

// One tap can take both steps, because the state is read again after the first. With a price of 5,
// 5 views and a non-zero gain count, an Inactive weapon goes InStock and then straight on to Own;
// with 4 views neither step happens.
void WeaponItemUI::SetRewardWeapon(const corvane::WeaponDefine& row) {
    if (row.currentcyType != static_cast<int32_t>(CurrencyType::RewardAdView)) return;
    corvane::Player& player = corvane::Player::instance();
    const int32_t v = player.rewardAdViews();
    const int32_t p = row.price;
    const int32_t g = player.GetLevelRewardGainCount(row.unlockLevel);
    if (v >= p && g != 0 && StateOf(weaponId) == corvane::data::Inactive) {
        player.SetWeaponInStock(weaponId);
        km::Preferences::Instance().SetInt(row.name, 1);
    }
    if (StateOf(weaponId) != corvane::data::InStock || v < p) return;
    WeaponShopPanel* shop = weaponShop.Get();
    // An ad-reward weapon stops here with the advert button shown, so this path does not make it
    // Own.
    if (UIManager::IsAdRewardWeapon(weaponId)) {
        if (shop) shop->SetAdBtnActive(true);
        return;
    }
    player.SetWeaponOwn(weaponId);
    SetActive(newSign, false);
    SetActive(price, false);
    ShowName(weaponName, true);
    if (shop) shop->OnPurchaseSuccess(row);
}

// Hides the labels before testing for a row, so a cell without one ends up with none of them
// shown. The new mark, icon and level text are left as they are.
void WeaponItemUI::ResetCurretInfo() {
    ShowName(weaponName, false);
    SetActive(price, false);
    SetActive(equip, false);
    SetActive(Unlock, false);
    if (!weaponItem) return;
    corvane::Player& player = corvane::Player::instance();
    // The view total may have grown since the last fill, so the text is rebuilt even when the
    // price itself stays hidden.
    if (IsAdPriced())
        SetText(weaponPriceTxt, km::Format("{0}/{1}", std::min(player.rewardAdViews(), weaponItem->price),
                                           weaponItem->price));
    if (player.IsWeaponInUse(weaponId)) {
        ShowName(weaponName, true);
        SetActive(equip, true);
        return;
    }
    const int32_t s = StateOf(weaponId);
    if (UIManager::IsAdRewardWeapon(weaponId)) {
        if (s == corvane::data::Own) ShowName(weaponName, true);
        return;
    }
    if (s == corvane::data::Own)
        ShowName(weaponName, true);
    else if (s == corvane::data::InStock)
        SetActive(price, true);
    else if (s == corvane::data::Inactive)
        SetActive(Unlock, true);
}

void WeaponItemUI::OnADCooling() {
    if (StateOf(weaponId) != corvane::data::InStock ||
        currencyType != static_cast<int32_t>(CurrencyType::RewardAdView) || !UIManager::IsAdCountDown)
        return;
    const float t = UIManager::CoolingTime();
    // The mask shows t as a share of 5: with t at 3 it starts at 0.6, and the tween then empties
    // it over those same 3 seconds.
    if (km::Image* m = mask.Get()) m->SetFillAmount(t / 5.0f);
    // Without this, a tween from an earlier call would go on writing to the same mask alongside
    // the new one.
    cooling_.Kill();
    const km::Handle<km::Image> maskH = mask;
    cooling_ = km::Tweens::Value(
        t / 5.0f, 0.0f, t,
        [maskH](float v) {
            if (km::Image* m = maskH.Get()) m->SetFillAmount(v);
        },
        GetGameObject());
}

void WeaponItemUI::OnDestroy() {
    cooling_.Kill();
}

// Lists the members that are exposed by name. btn, weaponShop and weaponItem are left out because
// code sets them.
KM_COMPONENT(WeaponItemUI, "WeaponItemUI", km::Field("weaponId", &WeaponItemUI::weaponId),
             km::Field("choice", &WeaponItemUI::choice), km::Field("weaponName", &WeaponItemUI::weaponName),
             km::Field("price", &WeaponItemUI::price), km::Field("Unlock", &WeaponItemUI::Unlock),
             km::Field("weaponPriceTxt", &WeaponItemUI::weaponPriceTxt),
             km::Field("newSign", &WeaponItemUI::newSign), km::Field("equip", &WeaponItemUI::equip),
             km::Field("weaponLevel", &WeaponItemUI::weaponLevel),
             km::Field("weaponIcon", &WeaponItemUI::weaponIcon),
             km::Field("weaponType", &WeaponItemUI::weaponType),
             km::Field("img_Coin", &WeaponItemUI::img_Coin),
             km::Field("img_Dollar", &WeaponItemUI::img_Dollar),
             km::Field("img_Diamond", &WeaponItemUI::img_Diamond), km::Field("img_Ad", &WeaponItemUI::img_Ad),
             km::Field("currencyKind", &WeaponItemUI::currencyKind),
             km::Field("unlockInfo", &WeaponItemUI::unlockInfo), km::Field("mask", &WeaponItemUI::mask));
