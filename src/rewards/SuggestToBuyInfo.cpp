#include "rewards/SuggestToBuyInfo.h"

#include <algorithm>
#include <string>
#include <utility>

#include "battle/screens/WinOrLosePanel.h"
#include "data/TableData.h"
#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "frame/sound/SoundManager.h"
#include "ui/UIManager.h"

namespace {

constexpr int32_t kDollarPriced = 1;
constexpr int32_t kDiamondPriced = 2;

// The ids, most expensive first; equal prices keep table order.
std::vector<int32_t> ByPrice(std::vector<std::pair<int32_t, int32_t>> idPrice) {
    std::stable_sort(idPrice.begin(), idPrice.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<int32_t> ids;
    for (const auto& [id, p] : idPrice)
        ids.push_back(id);
    return ids;
}

}  // namespace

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
        bool inStock = false;
        for (const auto& e : player.Info().weapons())
            if (e.key() == row.id) inStock = e.value() == corvane::data::InStock;
        if (!inStock) continue;
        if (row.currentcyType == kDollarPriced && row.price <= dollars)
            byDollar.emplace_back(row.id, row.price);
        if (row.currentcyType == kDiamondPriced && row.price <= diamonds)
            byDiamond.emplace_back(row.id, row.price);
    }
    weaponIdDollar = ByPrice(std::move(byDollar));
    weaponIdDiamond = ByPrice(std::move(byDiamond));
    const std::vector<int32_t>& pick = weaponIdDiamond.empty() ? weaponIdDollar : weaponIdDiamond;
    if (pick.empty()) return false;
    weaponID = pick.front();
    UIManager::shownWeapons.push_back(weaponID);
    if (const corvane::WeaponDefine* row = tables->GetWeaponByid(weaponID))
        if (km::Text* t = price.Get()) t->SetText(std::to_string(row->price));
    GetGameObject()->SetActive(true);
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::SE_PITH_ON, false);
    return true;
}

KM_COMPONENT(SuggestToBuyInfo, "SuggestToBuyInfo", km::Field("price", &SuggestToBuyInfo::price),
             km::Field("winOrLose", &SuggestToBuyInfo::winOrLose));
