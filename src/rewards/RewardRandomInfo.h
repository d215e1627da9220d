#pragma once
// RewardRandomInfo: the level-entry lottery's fixed tables and its stored results.
//
// A result is one item id: 0 or less none, 1..99 a trial weapon (a Weapon row), 100 the low
// dollar buff (x2), 200 the high one (x3); every id from 100 on counts as a buff. A level's
// result is the preference text "<level>REWARD" (a stage's "<stage>REWARDSTAGE"), a decimal
// integer; a text that is not one reads as no result and logs one line.
//
// The lottery number picks the table row: the preference "LotteryNumber", created with 1 on its
// first read and read capped at maxCount (5). A completed roll stores the capped value plus 1,
// so the stored number never exceeds 6.
//
// The two tables (rifle levels: Level row fittedWeapon 0; shotgun levels: 2) map the lottery
// number 1..5 to a row of five outcome classes, each with its ids and its chance (a fraction of
// 1; a row's chances add up to 1). They are built on first use and never change. The draw walks
// the classes in drawTheOrder(). Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The outcome classes of a table row.
enum class RewardType {
    None = 0,
    HighWeapon = 1,
    MiddleWeapon = 2,
    LowWeapon = 3,
    HighCurrency = 4,
    LowCurrency = 5
};

// The kinds of a stored result.
enum class LotteryResults { RewardNone = 0, RewardWeapon = 1, RewardBuff = 2 };

// One outcome class of one table row: its weapon ids (or its single buff id) and its chance.
struct RewardItem {
    std::vector<int32_t> rewardList;
    float probability = 0.0f;
};

// One table row: all five classes.
struct RewardInfo {
    std::map<RewardType, RewardItem> rewardInfoDic;
};

class RewardRandomInfo {
public:
    using Table = std::map<int32_t, RewardInfo>;

    static constexpr const char* reward = "REWARD";
    static constexpr const char* rewardStage = "REWARDSTAGE";
    static constexpr const char* lotteryNumber = "LotteryNumber";
    static constexpr int32_t maxCount = 5;

    // HighWeapon, MiddleWeapon, LowWeapon, HighCurrency, LowCurrency.
    static const std::vector<RewardType>& drawTheOrder();
    static const Table& RandomInfoShotGun();
    static const Table& RandomInfoRifle();

    // The lottery number: creates "LotteryNumber" with 1 when missing, then the stored value
    // capped at maxCount.
    static int32_t RandomCount();
    // Stores `value` under "LotteryNumber".
    static void SetRandomCount(int32_t value);

    // "<level>REWARD" and "<stage>REWARDSTAGE".
    static std::string RewardKey(int32_t level);
    static std::string RewardStageKey(int32_t stageID);
    // The stored item id of the level (the stage); 0 when none is stored or the text is not an
    // integer (logged).
    static int32_t GetRewardItemID(int32_t level);
    static int32_t GetRewardItemID_stage(int32_t stageID);
    // RewardNone for ids up to 0, RewardWeapon for 1..99, RewardBuff from 100 on.
    static LotteryResults GetRewardType(int32_t id);
    // Stores the decimal text of `rewardId` for the level; the kind is not stored, readers derive
    // it from the id.
    static void SetRewardID(LotteryResults type, int32_t level, int32_t rewardId);
    static void SetRewardID_stage(int32_t level, int32_t rewardId);
    // Deletes the level's (the stage's) stored result when it reads as a result (not 0).
    static void Reset(int32_t level);
    static void Reset_stage(int32_t level);
    // True when the player's record does not hold the weapon as owned.
    static bool IsTrailWeapon(int32_t weaponID);
    // The kind of the level's stored result.
    static LotteryResults CheckReward(int32_t level) { return GetRewardType(GetRewardItemID(level)); }
};
