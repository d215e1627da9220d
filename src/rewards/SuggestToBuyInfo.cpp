/*
 * Offers the player one in-stock weapon they can pay for at once, and sells it on a click.
 * ExhibitionPurchasable picks the weapon, has SetWeaponInfo fill the widgets and shows the object.
 * The purchase then works from the weaponID and type those two left behind, so it needs a
 * successful suggestion first. Ids already suggested are kept in the static
 * UIManager::shownWeapons, shared by all instances.
 */
#include "rewards/SuggestToBuyInfo.h"

#include <algorithm>

#include "battle/screens/WinOrLosePanel.h"
#include "data/TableData.h"
#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "frame/sound/SoundManager.h"
#include "services/bridge/GMSExt.h"
#include "shooting/hud/WeaponBarRes.h"
#include "ui/UIManager.h"
#include "weapons/WeaponRules.h"
#include "weapons/backpack/PurchaseSuccess.h"

namespace {

constexpr int32_t kDollarPriced = static_cast<int32_t>(CurrencyType::Dollar);
constexpr int32_t kDiamondPriced = static_cast<int32_t>(CurrencyType::Diamond);

// An empty sprite keeps the picture already there; the image is still resized to its native size.
void Picture(const km::Handle<km::Image>& image, km::SpriteRef sprite) {
    km::Image* i = image.Get();
    if (!i) return;
    if (sprite) i->SetSprite(std::move(sprite));
    i->SetNativeSize();
}

}  // namespace

void SuggestToBuyInfo::Awake() {
    // The click holds a handle, not this, so a click after the component is gone does nothing.
    const km::Handle<SuggestToBuyInfo> me = GetHandleAs<SuggestToBuyInfo>();
    if (km::Button* b = btn.Get())
        b->OnClick().Add([me] {
            if (SuggestToBuyInfo* s = me.Get()) s->OnClickPurchaseWeapon();
        });
}

// Ids by falling value; the stable sort keeps table order among equals: (3, 500), (7, 900), (9,
// 500) gives 7, 3, 9.
std::vector<int32_t> SuggestToBuyInfo::OrderByValue(std::vector<std::pair<int32_t, int32_t>> dic) {
    std::stable_sort(dic.begin(), dic.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<int32_t> ids;
    for (const auto& [id, value] : dic)
        ids.push_back(id);
    return ids;
}

// The two parts are joined without a separator, so the folder must bring its own: "guns/" and "12"
// give "guns/12".
km::SpriteRef SuggestToBuyInfo::LoadSprite(const std::string& name, const std::string& folder) {
    return WeaponBar::SpriteOf(folder + name);
}

// Returns true only when a suggestion was put on screen; on false the object's active state is
// left as it was.
bool SuggestToBuyInfo::ExhibitionPurchasable() {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    if (!tables) return false;
    const corvane::Player& player = corvane::Player::instance();
    const int32_t dollars = player.dollars();
    const int32_t diamonds = player.diamonds();
    const std::vector<int32_t>& shown = UIManager::shownWeapons;
    std::vector<std::pair<int32_t, int32_t>> byDollar;
    std::vector<std::pair<int32_t, int32_t>> byDiamond;
    for (const corvane::WeaponDefine& row : tables->Weapon) {
        if (std::find(shown.begin(), shown.end(), row.id) != shown.end() ||
            UIManager::IsAdRewardWeapon(row.id))
            continue;
        // A weapon with no entry in the player's record stays false and is skipped.
        bool inStock = false;
        for (const auto& e : player.Info().weapons())
            if (e.key() == row.id) inStock = e.value() == corvane::data::InStock;
        if (!inStock) continue;
        // A price equal to the balance still qualifies.
        if (row.currentcyType == kDollarPriced && row.price <= dollars)
            byDollar.emplace_back(row.id, row.price);
        if (row.currentcyType == kDiamondPriced && row.price <= diamonds)
            byDiamond.emplace_back(row.id, row.price);
    }
    weaponIdDollar = OrderByValue(std::move(byDollar));
    weaponIdDiamond = OrderByValue(std::move(byDiamond));
    // Diamond weapons go first whatever the numbers: one at 50 diamonds is picked over one at 9000
    // dollars.
    const std::vector<int32_t>& pick = weaponIdDiamond.empty() ? weaponIdDollar : weaponIdDiamond;
    if (pick.empty()) return false;
    weaponID = pick.front();
    // While the id stays in this list, the next call passes over it and offers the next candidate.
    UIManager::shownWeapons.push_back(weaponID);
    SetWeaponInfo(weaponID);
    GetGameObject()->SetActive(true);
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::SE_PITH_ON, false);
    return true;
}

void SuggestToBuyInfo::SetWeaponInfo(int32_t id) {
    const corvane::WeaponDefine* row = WeaponRules::Row(id);
    // An unknown id leaves type and the widgets unchanged.
    if (!row) return;
    type = static_cast<CurrencyType>(row->currentcyType);
    Picture(currency, row->currentcyType == kDollarPriced ? dollar : diamond);
    if (km::Text* t = price.Get()) t->SetText(std::to_string(row->price));
    Picture(weaponImg, LoadSprite(std::to_string(id), path));
}

void SuggestToBuyInfo::OnClickPurchaseWeapon() {
    const corvane::WeaponDefine* found = WeaponRules::Row(weaponID);
    if (!found) return;
    const corvane::WeaponDefine row = *found;
    corvane::Player& player = corvane::Player::instance();
    const bool dollars = type == CurrencyType::Dollar;
    // The balance may have changed since the suggestion showed.
    const int32_t balance = dollars ? player.dollars() : player.diamonds();
    // A balance equal to the price passes and ends at 0; a shortage closes the offer with nothing
    // deducted.
    if (balance < row.price) {
        WeaponRules::ShowShortageTip(NoEnoughCoin, static_cast<CurrencyType>(row.currentcyType));
        GetGameObject()->SetActive(false);
        return;
    }
    if (dollars)
        player.SetDollars(balance - row.price);
    else
        player.SetDiamonds(balance - row.price);
    // Without a gain screen only the flag is skipped; ownership is still recorded.
    if (PurchaseSuccess* gain = WeaponRules::OpenGainScreen(row, WeaponUnlockType::Normal, {}))
        gain->isWinPanel = true;
    GMSExt::LogWeaponPurchase(row.id);
    player.SetWeaponOwn(row.id);
    // Comes after the new balance is stored, and is skipped if the panel is gone.
    if (WinOrLosePanel* under = winOrLose.Get()) under->SetCurrency();
    GetGameObject()->SetActive(false);
}

// UIManager::shownWeapons is not cleared here, so its ids outlive this object.
void SuggestToBuyInfo::OnDestroy() {
    weaponIdDollar.clear();
    weaponIdDiamond.clear();
}

KM_COMPONENT(SuggestToBuyInfo, "SuggestToBuyInfo", km::Field("weaponImg", &SuggestToBuyInfo::weaponImg),
             km::Field("currency", &SuggestToBuyInfo::currency),
             km::Field("dollar", &SuggestToBuyInfo::dollar), km::Field("diamond", &SuggestToBuyInfo::diamond),
             km::Field("btn", &SuggestToBuyInfo::btn), km::Field("price", &SuggestToBuyInfo::price),
             km::Field("winOrLose", &SuggestToBuyInfo::winOrLose),
             km::Field("path", &SuggestToBuyInfo::path));
