#pragma once
// RewardRandomInfo: the stored results of the level-entry lottery, as far as other screens read
// them. A level's result is the preference text under "<level>REWARD" (a decimal item id).

#include <cstdint>
#include <string>

enum class LotteryResults { None = 0, RewardWeapon = 1, RewardBuff = 2 };

class RewardRandomInfo {
public:
    // "<level>REWARD".
    static std::string RewardKey(int32_t level);
    // The stored item id of the level; 0 when none is stored or the text is not a number.
    static int32_t GetRewardItemID(int32_t level);
    // The same for a stage, under "<stage>REWARDSTAGE".
    static int32_t GetRewardItemID_stage(int32_t stageID);
    // None for ids up to 0, RewardWeapon for 1..99, RewardBuff from 100 on.
    static LotteryResults GetRewardType(int32_t id);
    // The kind of the level's stored result.
    static LotteryResults CheckReward(int32_t level) { return GetRewardType(GetRewardItemID(level)); }
    // Deletes the level's stored result when there is one.
    static void Reset(int32_t level);
};
