#include "rewards/RewardRandomInfo.h"

#include <charconv>

#include "engine/prefs/Preferences.h"

std::string RewardRandomInfo::RewardKey(int32_t level) {
    return std::to_string(level) + "REWARD";
}

namespace {

int32_t StoredId(const std::string& key) {
    const std::string text = km::Preferences::Instance().GetString(key);
    int32_t id = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return id;
}

}  // namespace

int32_t RewardRandomInfo::GetRewardItemID(int32_t level) {
    return StoredId(RewardKey(level));
}

int32_t RewardRandomInfo::GetRewardItemID_stage(int32_t stageID) {
    return StoredId(std::to_string(stageID) + "REWARDSTAGE");
}

LotteryResults RewardRandomInfo::GetRewardType(int32_t id) {
    if (id <= 0) return LotteryResults::None;
    if (id < 100) return LotteryResults::RewardWeapon;
    return LotteryResults::RewardBuff;
}

void RewardRandomInfo::Reset(int32_t level) {
    km::Preferences& prefs = km::Preferences::Instance();
    if (prefs.HasKey(RewardKey(level))) prefs.DeleteKey(RewardKey(level));
}
