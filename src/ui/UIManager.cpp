#include "ui/UIManager.h"

#include <algorithm>
#include <limits>

#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Resettable.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/prefs/Preferences.h"

namespace {

int32_t ReadOrCreate(const char* key) {
    auto& prefs = km::Preferences::Instance();
    if (!prefs.HasKey(key)) prefs.SetInt(key, 0);
    return prefs.GetInt(key, 0);
}

int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t UIManager::TempCoins() {
    return ReadOrCreate(kTempCoinsKey);
}
void UIManager::TempCoins(int32_t value) {
    km::Preferences::Instance().SetInt(kTempCoinsKey, value);
}
int32_t UIManager::TempDiamonds() {
    return ReadOrCreate(kTempDiamondsKey);
}
void UIManager::TempDiamonds(int32_t value) {
    km::Preferences::Instance().SetInt(kTempDiamondsKey, value);
}

void UIManager::HandleTempCurrency() {
    const int32_t coins = TempCoins();
    const int32_t diamonds = TempDiamonds();
    if (coins == 0 && diamonds == 0) return;
    corvane::Player& player = corvane::Player::instance();
    if (coins != 0) player.SetDollars(SaturatingAdd(player.dollars(), coins));
    if (diamonds != 0) player.SetDiamonds(SaturatingAdd(player.diamonds(), diamonds));
    TempCoins(0);
    TempDiamonds(0);
}

namespace {
// The guide switches are reset with the rest (the game library is linked whole, so this
// registration runs at start-up).
const bool gFlagsReset = (km::ServiceRegistry::RegisterReset("UIManager.flags", km::ResetLayer::Game,
                                                             [] {
                                                                 UIManager::isGuideVersion = false;
                                                                 UIManager::isNewCrownSettle = false;
                                                             }),
                          true);
}  // namespace

std::vector<int32_t>& UIManager::rewardWeaponList() {
    static km::Resettable<std::vector<int32_t>> list("UIManager.rewardWeaponList", km::ResetLayer::Game);
    return *list;
}

void UIManager::InitRewardWeaponList() {
    rewardWeaponList() = {82, 61, 83, 62, 84, 63, 85, 64, 86, 65, 87, 66,
                          88, 67, 89, 68, 90, 69, 91, 92, 71, 93, 95, 96};
}

void UIManager::Start() {
    InitRewardWeaponList();
}

void UIManager::CheckGiftPack(const std::vector<std::string>&) {}

KM_COMPONENT(UIManager, "UIManager");
