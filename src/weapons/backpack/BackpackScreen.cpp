/*
 * Carries the steps that the backpack screens share: button wiring, the 3D model, buying, and the
 * choice of the daily ad weapon. A purchase runs from OnPurchase through payment to
 * OnPurchaseSuccess, which hides the model until the gain screen's callback reaches
 * OnPurchaseClose. The model is held in currDispaly, which the creating, hiding and destroying
 * steps share. The ad functions are static and work from the player's stored data, so they need no
 * open screen.
 */
#include "weapons/backpack/BackpackScreen.h"

#include <utility>

#include "data/player/DateText.h"
#include "data/player/Player.h"
#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/Global.h"
#include "frame/startup/MenuEntry.h"
#include "services/ads/weaponoffer/AdRewardPanel.h"
#include "services/bridge/GMSExt.h"
#include "ui/UIManager.h"
#include "ui/widgets/HandleSteps.h"
#include "weapons/WeaponRules.h"
#include "weapons/backpack/PurchaseSuccess.h"

namespace {

constexpr const char* kModelPath = "Weapon/WeaponPrefabBackpack/";

// The native size is taken after the sprite is set, because it depends on the sprite. A missing
// image or sprite leaves the template's picture and size alone.
void GiveCnSprite(const km::Handle<km::Image>& image, const std::shared_ptr<const km::Sprite>& sprite) {
    km::Image* i = image.Get();
    if (!i || !sprite) return;
    i->SetSprite(sprite);
    i->SetNativeSize();
}

// Fragments still needed for the weapon: with 50 required and 15 held it gives 35. The result is
// zero or negative once the player holds enough.
int32_t Missing(const corvane::WeaponDefine& row) {
    return row.rewardFragmentCount - corvane::Player::instance().GetFragmentCounts(row.id);
}

}  // namespace

void BackpackScreen::WireTabsAndBack() {
    const km::Handle<BackpackScreen> me = GetHandleAs<BackpackScreen>();
    // The steps are pointers to virtual methods, so a click runs the derived screen's override.
    // All pairs must have the same type for the braced list to compile.
    for (const auto& [button, step] : {std::pair{&btn_Riflt, &BackpackScreen::OnChooseRiflt},
                                       std::pair{&btn_Shotgun, &BackpackScreen::OnChooseShotGun},
                                       std::pair{&btnBack, &BackpackScreen::OnClickBack}})
        BindClick(*button, me, step);
}

void BackpackScreen::GiveCnLabels() {
    if (!Global::isCnVersion()) return;
    GiveCnSprite(changeBullet, changeBullet_CN);
    GiveCnSprite(bulletSpeed, bulletSpeed_CN);
    GiveCnSprite(sightDistance, sightDistance_CN);
    GiveCnSprite(chamberCapacity, chamberCapacity_CN);
    GiveCnSprite(AttackRange, AttackRange_CN);
}

// Only the sprite is taken over, so the cell keeps its own badge image. If either image is
// missing, the old grade picture stays.
void BackpackScreen::ShowGrade(const km::Handle<km::Image>& badge) {
    if (km::Image* grade = curWeaponGrade.Get())
        if (const km::Image* b = badge.Get()) grade->SetSprite(b->GetSprite());
}

// Hides the cells of the tab in preType, so it has to run before SetWeaponType stores the new type
// there. On the first opening preType has no list and nothing happens.
void BackpackScreen::SetDisable() {
    const auto it = typeList.find(preType);
    if (it == typeList.end()) return;
    for (const km::Handle<km::GameObject>& cell : it->second)
        SetActive(cell, false);
}

// The handle is cleared along with the model, so a second call, or one with no model shown, does
// nothing.
void BackpackScreen::DestroyModel() {
    if (km::GameObject* model = currDispaly.Get()) km::GameObject::Destroy(model);
    currDispaly = {};
}

void BackpackScreen::CreatModle(const std::string& weaponId) {
    // A failed load leaves currDispaly untouched, which means empty when DestroyModel ran before.
    km::GameObject* model = UnPackTemplates::Instantiate(kModelPath + weaponId);
    if (!model) return;
    currDispaly = model->GetHandle();
    // A notch: the safe area is shorter than the screen.
    if (km::Screen::SafeArea().height < static_cast<float>(km::Screen::Height())) {
        km::Transform& t = model->GetTransform();
        t.SetPosition(t.GetPosition() - glm::vec3(0.0f, kNotchDrop, 0.0f));
    }
}

void BackpackScreen::PropertiesShow(bool isRifle) {
    SetActive(riflePropertiesTxt, isRifle);
    SetActive(shotGunPropertiesTxt, !isRifle);
}

void BackpackScreen::OnClickTip() {
    km::GameObject* t = tip.Get();
    // The tip's own active flag is the toggle state, so no separate flag can drift from it. The
    // button's second child gets the same value to stay in step.
    const bool show = !(t && t->IsActiveSelf());
    if (t) t->SetActive(show);
    if (km::Button* b = btn_Tip.Get()) {
        // Child index 1 exists only with at least two children, hence the count check.
        km::Transform& bt = b->GetTransform();
        if (bt.GetChildCount() > 1) bt.GetChild(1)->GetGameObject()->SetActive(show);
    }
}

void BackpackScreen::OnPurchase(const corvane::WeaponDefine& row) {
    // Every weapon is paid in dollars here; the shortage tip names the row's own currency.
    const int32_t held = corvane::Player::instance().dollars();
    // Dollars equal to the price are enough; only a smaller amount ends in the tip, with nothing
    // paid.
    if (held < row.price) {
        TipOfNoEnoughCoin(row);
        return;
    }
    if (!WeaponRules::PayDollars(row)) return;
    // `held` was read before the payment, so the price is subtracted once here: 5000 held and a
    // price of 1200 show 3800.
    SetText(text_Coins, Global::CurrencyScaleConversion(held - row.price));
    OnPurchaseSuccess(row);
    // Runs after the payment because Check compares the prices with the player's current dollars.
    Refresh();
}

void BackpackScreen::TipOfNoEnoughCoin(const corvane::WeaponDefine& row) {
    WeaponRules::ShowShortageTip(NoEnoughCoin, static_cast<CurrencyType>(row.currentcyType));
}

void BackpackScreen::OnPurchaseSuccess(const corvane::WeaponDefine& row) {
    const km::Handle<BackpackScreen> me = GetHandleAs<BackpackScreen>();
    // The callback goes through a handle because this screen may be destroyed while the gain
    // screen is still open.
    PurchaseSuccess* screen = WeaponRules::OpenGainScreen(row, WeaponUnlockType::Shop, [me] {
        if (BackpackScreen* p = me.Get()) p->OnPurchaseClose();
    });
    if (screen) {
        purchaseSuss = screen->GetHandleAs<PurchaseSuccess>();
        screen->backpackPanelMgr = me;
    }
    // The model is hidden and not destroyed, so OnPurchaseClose can show the same object again
    // through currDispaly.
    SetActive(currDispaly, false);
    GMSExt::LogWeaponPurchase(row.id);
}

void BackpackScreen::OnPurchaseClose() {
    SetActive(currDispaly, true);
}

void BackpackScreen::OnAdRewardClick() {
    // The id is copied out before the screen is destroyed, since the new panel needs it
    // afterwards. With no selected cell it is -1.
    const int32_t weapon = curItemUI.Get() ? curItemUI.Get()->weaponId : -1;
    DestroyModel();
    km::GameObject::Destroy(GetGameObject());
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::AdRewardPanel));
    if (AdRewardPanel* panel = obj ? obj->GetComponent<AdRewardPanel>() : nullptr) panel->OnShow(weapon);
}

void BackpackScreen::ReloadMap() {
    Game::OpenMenuRoot();
}

// ---- the daily ad offer ----

bool BackpackScreen::WatchedDayAdReward() {
    // The stored text counts only while it equals today's date text, so it lapses with the next
    // day without being cleared.
    return km::Preferences::Instance().GetString(DAY_WEAPON_AD) == corvane::DateText::Today();
}

int32_t BackpackScreen::CheckRandomAd() {
    corvane::Player& player = corvane::Player::instance();
    const int32_t curCount = player.WatchedAdCount();
    // With totalAdCount at 10, a count of 9 still gets an offer and a count of 10 returns -1.
    if (curCount > totalAdCount - 1 || WatchedDayAdReward()) return -1;
    const std::string today = corvane::DateText::Today();
    // Today's draw is kept while its fragments are still short, so repeated calls give the same
    // weapon. Once the player has enough of them, a new weapon is drawn and replaces it.
    if (player.IsRandomComplete(today)) {
        const int32_t drawn = player.GetDayAdsWeapon(today);
        if (const corvane::WeaponDefine* row = WeaponRules::Row(drawn);
            row && player.GetFragmentCounts(drawn) < row->rewardFragmentCount)
            return drawn;
    }
    const int32_t id = RandomAd(curCount);
    // A failed draw is not stored, so the next call tries again.
    if (id != -1) player.SetDayAdWeapon(today, id);
    return id;
}

int32_t BackpackScreen::RandomAd(int32_t curCount) {
    const std::vector<const corvane::WeaponDefine*> rows = UIManager::GetLuckyDrawList();
    if (rows.empty()) return -1;
    // With a count of 0 to 3, weapons missing more than 30 fragments are preferred. If there are
    // none, the general draw below decides.
    if (curCount <= 3) {
        const std::vector<const corvane::WeaponDefine*> many = GetWeapons(30, rows);
        if (!many.empty())
            return many[static_cast<size_t>(km::Random::Global().Range(0, static_cast<int>(many.size())))]
                ->id;
    }
    return GetRandomWeapon(rows);
}

std::vector<const corvane::WeaponDefine*> BackpackScreen::GetWeapons(
    int32_t count, const std::vector<const corvane::WeaponDefine*>& rows) {
    std::vector<const corvane::WeaponDefine*> out;
    // The bound is strict: for a count of 30, a weapon missing 31 is taken and one missing 30 is
    // not.
    for (const corvane::WeaponDefine* row : rows)
        if (row && Missing(*row) > count) out.push_back(row);
    return out;
}

int32_t BackpackScreen::GetRandomWeapon(const std::vector<const corvane::WeaponDefine*>& rows) {
    std::vector<const corvane::WeaponDefine*> fit;
    // Leaves out weapons missing 10 to 30 fragments: 9 and 31 pass, 10 and 30 do not. When
    // RandomAd comes here after an empty GetWeapons(30), only the part below 10 can match.
    for (const corvane::WeaponDefine* row : rows)
        if (row && (Missing(*row) < 10 || Missing(*row) > 30)) fit.push_back(row);
    // An index can only be drawn from a list with entries, so an empty one returns -1, which
    // CheckRandomAd passes on as no offer.
    if (fit.empty()) return -1;
    return fit[static_cast<size_t>(km::Random::Global().Range(0, static_cast<int>(fit.size())))]->id;
}
