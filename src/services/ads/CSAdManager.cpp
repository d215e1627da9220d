/*
 * Answers whether practice ads may be offered, combining the best practice level with per-day
 * counts in the player record. The daily gates can write: on a new day they reset their count.
 */
#include "services/ads/CSAdManager.h"

#include "data/player/DateText.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "frame/core/Core.h"

int CSAdManager::MaxLevel() {
    // Looked up each time: a core made again (a new start-up) holds another record.
    pProxy = QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    return pProxy ? pProxy->maxLevelPractice() : 0;
}

bool CSAdManager::IsToday() {
    const std::string& stored = corvane::Player::instance().TodayTime();
    return stored.empty() || stored == corvane::DateText::Today();
}

// Below level 3 it returns before touching the count. Counts 0 to 4 pass and 5 is refused.
// TodayTime is not updated here, so the reset repeats until the stored date changes.
bool CSAdManager::CanPlayTodayGoldAD() {
    if (MaxLevel() < 3) return false;
    corvane::Player& player = corvane::Player::instance();
    if (IsToday()) return player.TodayCount() <= 4;
    player.SetTodayCount(0);
    return true;
}

bool CSAdManager::CanPlayUpgradeAD() {
    if (MaxLevel() < 3) return false;
    corvane::Player& player = corvane::Player::instance();
    if (IsToday()) return player.TodayUpgradeAdCount() <= 9;
    player.SetTodayUpgradeAdCount(0);
    return true;
}

bool CSAdManager::IsIapOver() {
    const corvane::Player& player = corvane::Player::instance();
    return player.IapItem(1) && player.IapItem(2) && player.IapItem(3);
}
