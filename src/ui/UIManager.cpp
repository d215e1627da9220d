#include "ui/UIManager.h"

#include <algorithm>
#include <limits>

#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Resettable.h"
#include "engine/prefs/Preferences.h"
#include "services/ContrastTest.h"

namespace {

struct State {
    std::vector<int32_t> rewardWeapons;
    bool guideVersion = false;
    bool newCrownSettle = false;
};

State& S() {
    static km::Resettable<State> state("UIManager", km::ResetLayer::Game);
    return *state;
}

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

bool& UIManager::isGuideVersion = S().guideVersion;
bool& UIManager::isNewCrownSettle = S().newCrownSettle;

std::vector<int32_t>& UIManager::rewardWeaponList() {
    return S().rewardWeapons;
}

void UIManager::InitRewardWeaponList() {
    rewardWeaponList() = {82, 61, 83, 62, 84, 63, 85, 64, 86, 65, 87, 66,
                          88, 67, 89, 68, 90, 69, 91, 92, 71, 93, 95, 96};
}

void UIManager::Start() {
    InitRewardWeaponList();
}

const corvane::GameMateDefine* UIManager::GetGameMateBySkillType(int32_t type) {
    if (!ContrastTest::AddGameMate()) return nullptr;
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    if (!tables) return nullptr;
    const corvane::Player& player = corvane::Player::instance();
    for (const corvane::GameMateDefine& mate : tables->GameMate) {
        if (mate.mateSkillType != type) continue;
        const bool complete = std::all_of(mate.equipments.begin(), mate.equipments.end(), [&](int32_t piece) {
            const corvane::MateEquipmentDefine* row = tables->GetMateEquipmentByID(piece);
            return row && player.GetEquipmentFragments(piece) >= row->maxFragmentCount;
        });
        if (complete) return &mate;
    }
    return nullptr;
}

void UIManager::CheckGiftPack(const std::vector<std::string>&) {}

KM_COMPONENT(UIManager, "UIManager");
