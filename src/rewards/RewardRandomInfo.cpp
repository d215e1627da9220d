/*
 * Gives the level-entry lottery its odds and keeps its outcome in the preferences; the tables are
 * constant, so the preferences are the only state shared between calls. RandomCount yields the key
 * of a row in either table, and SetRewardID stores the id that was drawn. Every later question
 * about a result goes through StoredId, which turns absent or unreadable text into 0, so
 * GetRewardType and the Reset methods need no error path of their own.
 */
#include "rewards/RewardRandomInfo.h"

#include <algorithm>
#include <charconv>

#include "data/player/Player.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

namespace {

km::Preferences& Prefs() {
    return km::Preferences::Instance();
}

// The parse must succeed and also use up the whole text: "67" gives 67, while "67x", an empty text
// or a number too big for int32_t is logged and gives 0. A missing key gives 0 without a log line,
// since having no result is normal.
int32_t StoredId(const std::string& key) {
    if (!Prefs().HasKey(key)) return 0;
    const std::string text = Prefs().GetString(key);
    int32_t id = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec != std::errc() || end != text.data() + text.size()) {
        km::Log::Warningf("RewardRandomInfo: \"{}\" holds \"{}\", not an item id; read as no result", key,
                          text);
        return 0;
    }
    return id;
}

// One row: the top weapons, the middle weapons and the four chances of HighWeapon,
// MiddleWeapon, HighCurrency (200) and LowCurrency (100); LowWeapon is always empty.
RewardInfo Row(std::vector<int32_t> high, std::vector<int32_t> middle, float pHigh, float pMiddle,
               float pHighCurrency, float pLowCurrency) {
    RewardInfo row;
    row.rewardInfoDic[RewardType::HighWeapon] = {std::move(high), pHigh};
    row.rewardInfoDic[RewardType::MiddleWeapon] = {std::move(middle), pMiddle};
    // Kept as an empty class with chance 0 so that a row has an entry for each class in
    // drawTheOrder().
    row.rewardInfoDic[RewardType::LowWeapon] = {{}, 0.0f};
    row.rewardInfoDic[RewardType::HighCurrency] = {{200}, pHighCurrency};
    row.rewardInfoDic[RewardType::LowCurrency] = {{100}, pLowCurrency};
    return row;
}

}  // namespace

const std::vector<RewardType>& RewardRandomInfo::drawTheOrder() {
    static const std::vector<RewardType> order{RewardType::HighWeapon, RewardType::MiddleWeapon,
                                               RewardType::LowWeapon, RewardType::HighCurrency,
                                               RewardType::LowCurrency};
    return order;
}

const RewardRandomInfo::Table& RewardRandomInfo::RandomInfoShotGun() {
    // Row 1 puts the whole chance on weapon 67; its middle weapons are listed but have chance 0.
    // In the later rows the chances still add up to 1, as in row 2: 0.20 + 0.63 + 0.02 + 0.15.
    static const Table table{
        {1, Row({67}, {65, 66}, 1.0f, 0.0f, 0.0f, 0.0f)},
        {2, Row({67, 69, 71}, {65, 66}, 0.20f, 0.63f, 0.02f, 0.15f)},
        {3, Row({67, 69, 71}, {65, 66}, 0.43f, 0.40f, 0.02f, 0.15f)},
        {4, Row({67, 69, 71}, {65, 66}, 0.38f, 0.40f, 0.02f, 0.20f)},
        {5, Row({67, 69, 71}, {65, 66}, 0.37f, 0.36f, 0.02f, 0.25f)},
    };
    return table;
}

const RewardRandomInfo::Table& RewardRandomInfo::RandomInfoRifle() {
    static const Table table{
        {1, Row({93}, {86}, 1.0f, 0.0f, 0.0f, 0.0f)},
        {2, Row({92, 93, 95, 96}, {86}, 0.20f, 0.63f, 0.02f, 0.15f)},
        {3, Row({92, 93, 95, 96}, {86}, 0.43f, 0.40f, 0.02f, 0.15f)},
        {4, Row({92, 93, 95, 96}, {86}, 0.38f, 0.40f, 0.02f, 0.20f)},
        {5, Row({92, 93, 95, 96}, {86}, 0.37f, 0.36f, 0.02f, 0.25f)},
    };
    return table;
}

int32_t RewardRandomInfo::RandomCount() {
    if (!Prefs().HasKey(lotteryNumber)) Prefs().SetInt(lotteryNumber, 1);
    // The tables end at key 5, so a stored 6 is read as 5 and the last row keeps being used.
    return std::min(Prefs().GetInt(lotteryNumber, 1), maxCount);
}

void RewardRandomInfo::SetRandomCount(int32_t value) {
    Prefs().SetInt(lotteryNumber, value);
}

std::string RewardRandomInfo::RewardKey(int32_t level) {
    return std::to_string(level) + reward;
}

// The longer suffix keeps stage 12 ("12REWARDSTAGE") apart from level 12 ("12REWARD").
std::string RewardRandomInfo::RewardStageKey(int32_t stageID) {
    return std::to_string(stageID) + rewardStage;
}

int32_t RewardRandomInfo::GetRewardItemID(int32_t level) {
    return StoredId(RewardKey(level));
}

int32_t RewardRandomInfo::GetRewardItemID_stage(int32_t stageID) {
    return StoredId(RewardStageKey(stageID));
}

LotteryResults RewardRandomInfo::GetRewardType(int32_t id) {
    if (id <= 0) return LotteryResults::RewardNone;
    if (id < 100) return LotteryResults::RewardWeapon;
    return LotteryResults::RewardBuff;
}

void RewardRandomInfo::SetRewardID(LotteryResults, int32_t level, int32_t rewardId) {
    Prefs().SetString(RewardKey(level), std::to_string(rewardId));
}

void RewardRandomInfo::SetRewardID_stage(int32_t level, int32_t rewardId) {
    Prefs().SetString(RewardStageKey(level), std::to_string(rewardId));
}

void RewardRandomInfo::Reset(int32_t level) {
    // A missing key, a stored 0 and unreadable text all read as 0 and leave the preferences
    // untouched.
    if (GetRewardItemID(level) != 0) Prefs().DeleteKey(RewardKey(level));
}

void RewardRandomInfo::Reset_stage(int32_t level) {
    if (GetRewardItemID_stage(level) != 0) Prefs().DeleteKey(RewardStageKey(level));
}

bool RewardRandomInfo::IsTrailWeapon(int32_t weaponID) {
    return !corvane::Player::instance().IsWeaponOwn(weaponID);
}
