#pragma once
// RandomDrawManager: the level-entry lottery roller on the level entry panel, as far as the panel
// drives it. The lottery tables are not in this build: every fresh roll wins the low dollar buff
// (item 100); a stage roll wins the same.
//
//   SetExhibitionInfo(level)     prepares a fresh roll of the level (the _stage form: of a stage)
//   OnHaveBeenRewarded(type, id) shows the prize already won in place of the roller: a weapon
//                                or a buff; any other type logs "===========State is wrong"
//   PlayTipAni()                 the locked hint: "RandomLevelUnlock" at half speed
//   PlayEnterAni(level, award)   at the award level "RandomUnlockAni", then the hand hint
//                                "RewardHandAni" and the roller's own button made usable; at any
//                                other level the ad tip shows
//   PlayRandomAni()              spins: "RandomRotateAni" with SE_ROLL for 2 s, then
//                                "RandomAnimation" with SE_ROLL_STOP; 0.5 s after that clip
//                                SE_PITH_ON, the result stored under "<level>REWARD" (a stage:
//                                "<stage>REWARDSTAGE"), the preference "LotteryNumber" raised by
//                                1 and the result view shown
//
// The timed steps are delayed calls owned by the roller's object: they die with the panel.
// Main thread only.

#include <cstdint>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "rewards/RewardRandomInfo.h"

class RandomRewardExhibition;

class RandomDrawManager : public km::Component {
public:
    static constexpr const char* kLotteryNumber = "LotteryNumber";
    static constexpr int32_t kStandInPrize = 100;
    static constexpr float kSpinSeconds = 2.0f;
    static constexpr float kResultDelay = 0.5f;

    km::Handle<km::ClipPlayer> ani;
    // The roller's own button (made usable at the award level) and the hand hint.
    km::Handle<km::Button> btnRoll;
    km::Handle<km::GameObject> handHint;
    // The "watch an ad to roll" tip shown above the award level.
    km::Handle<km::GameObject> adTip;
    // The roller face and the prize already won that replaces it.
    km::Handle<km::GameObject> roller;
    km::Handle<km::GameObject> weaponPrize;
    km::Handle<km::GameObject> buffPrize;
    km::Handle<RandomRewardExhibition> exhibition;

    void SetExhibitionInfo(int32_t level);
    void SetExhibitionInfo_stage(int32_t stageID);
    void OnHaveBeenRewarded(LotteryResults type, int32_t id);
    void OnHaveBeenRewarded_stage(int32_t id);
    void PlayEnterAni(int32_t level, int32_t awardLevel);
    void PlayTipAni();
    void PlayRandomAni();

    // The item the prepared roll wins (0 before a roll is prepared).
    int32_t PreparedPrize() const { return prize_; }

private:
    void StoreResult();

    int32_t level_ = 0;
    bool stage_ = false;
    int32_t prize_ = 0;
    bool spinning_ = false;
};
