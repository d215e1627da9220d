#pragma once
// RandomDrawManager: the level-entry lottery roller on the level entry panel. The panel decides
// whether a roll is locked, free or paid (its award level); the roller draws, spins, stores and
// shows.
//
//   SetExhibitionInfo(level)     prepares a roll of the level: the table by the Level row's
//                                fittedWeapon (0 rifle, 2 shotgun, else none), its row by the
//                                lottery number, the shown and the won item and the strip
//                                (GetExhibitionItem). A level without a table draws nothing.
//   SetExhibitionInfo_stage(id)  a stage roll: won one of 300, 301, 302, nothing shown
//   OnHaveBeenRewarded(kind, id) shows a stored result in place of the roller (the roller's
//                                object hides, rewardDisplay shows); RewardNone logs
//                                "===========State is wrong"
//   PlayTipAni()                 the locked hint: "RandomLevelUnlock" at half speed
//   PlayEnterAni(level, award)   at the award level "RandomUnlockAni", then the hand hint
//                                "RewardHandAni" and btn_AD made usable; elsewhere the ad tip
//   PlayRandomAni()              the spin, below; once per roller. Without a draw (a level
//                                without a table) it plays the locked hint and stores nothing.
//
// Draw. A class draw (RandomExhibition) takes the class at its position in drawTheOrder and
// returns an id of it that the player does not own and that is not tempID (one chosen uniformly
// among several); a class that gives nothing hands over to the next one while that is not
// HighCurrency, and finally a buff, 100 or 200 with even chance (rewardType HighCurrency). The
// shown item is the draw from the first class. The won item: r uniform in 0..100 against the
// cumulative chances (x 100) of HighWeapon, MiddleWeapon, LowWeapon and HighCurrency; r equal to
// a border falls into the lower class; past them the low buff. A weapon class gives the other buff
// when the shown item is a buff because nothing was left, else its class draw; a won item equal to
// the shown one goes into tempID and the shown item is drawn again from that class.
//
// Strip: seven entries by the kinds of shown and won (weapons by id, buffs "100New"/"200New",
// pictures "Weapon/WeaponRoller/<name>"); the fourth is always the won item; imgList takes them in
// order.
//
// Spin: at 0 the won item is stored for the level (a stage: SetRewardID_stage) and the lottery
// number set to its capped value plus 1, so a panel closed during the spin keeps the prize; the
// result image takes the won item's strip picture; "RandomRotateAni" and SE_ROLL (looped) play.
// At 2 s SE_ROLL and "RandomRotateAni" stop, "RandomAnimation" (length L) and SE_ROLL_STOP (looped)
// play; at 2 s + L SE_ROLL_STOP stops; at 2 s + L + 0.5 s SE_PITH_ON plays, "RandomAnimation" stops
// and the result panel shows the stored prize. The timed steps die with the roller's object; a
// roller destroyed mid-spin stops its looped sounds.
//
// Pictures are templates loaded by path (mode 5) whose image's sprite is taken. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "rewards/RewardRandomInfo.h"

class RandomRewardExhibition;

class RandomDrawManager : public km::Component {
public:
    static constexpr const char* path = "Weapon/WeaponRoller/";
    static constexpr const char* kDiagramPath = "Weapon/WeaponDiagram/";
    static constexpr float kSpinSeconds = 2.0f;
    static constexpr float kResultDelay = 0.5f;

    // ---- set by code ----
    RewardRandomInfo::Table RandomInfo;
    RewardType rewardType = RewardType::None;
    int32_t displayItemId = 0;
    int32_t rewardItemId = 0;
    int32_t tempID = 0;
    int32_t level = 0;
    int32_t stageLevel = 0;
    km::SpriteRef weapon1;
    km::SpriteRef weapon2;
    km::SpriteRef currency_1;
    km::SpriteRef currency_2;
    std::vector<km::SpriteRef> mSprits;

    // ---- from the template ----
    std::vector<km::Handle<km::Image>> imgList;
    km::Handle<km::ClipPlayer> randomAni;
    km::Handle<km::ClipPlayer> ani;
    km::Handle<km::Image> lightCircul;
    km::Handle<km::GameObject> rewardDisplay;
    km::Handle<km::Image> rewardImg;
    km::Handle<km::Image> buffImg;
    km::Handle<km::GameObject> go_Hand;
    km::Handle<km::GameObject> adTip;
    km::Handle<km::Button> btn_AD;
    km::Handle<RandomRewardExhibition> randomExhibition;
    km::Handle<km::Image> currency;
    km::SpriteRef currency_old;
    km::SpriteRef currency_new;

    void SetExhibitionInfo(int32_t levelId);
    void SetExhibitionInfo_stage(int32_t stageId);
    void OnHaveBeenRewarded(LotteryResults result, int32_t rewardID);
    void OnHaveBeenRewarded_stage(int32_t rewardID);
    void PlayTipAni();
    void PlayEnterAni(int32_t levelId, int32_t getAwardLevel);
    void PlayRandomAni();
    // Play once, or stop, a clip by its sound name on the effects (animation events).
    void PlaySound(const std::string& sound);
    void StopSound(const std::string& sound);

    // ---- the draw ----
    // The class draw on `row` from position `currIndex` of drawTheOrder.
    int32_t RandomExhibition(const RewardInfo& row, int currIndex);
    // The class's chance x 100 (0 for a class the row lacks).
    static float GetProbability(const RewardInfo& row, RewardType type);
    // The won item for a uniform r in 0..100 (drawn here, or given).
    int32_t GetRewardItem(const RewardInfo& row);
    int32_t GetRewardItem(const RewardInfo& row, int r);
    // The won item of weapon class `k` (0..2).
    int32_t GetRewardWeapon(const RewardInfo& row, int k);
    // Shown, won and strip for the current RandomInfo row; nothing without a row.
    void GetExhibitionItem();
    // Builds mSprits from the shown and the won item and fills imgList.
    void SetItemSortOrder();
    // The strip's names for a shown and a won item (both buffs or weapon ids).
    static std::vector<std::string> StripNames(int32_t shown, int32_t won);
    // Stores the won item for the level (or the stage).
    void OnClickRewardAd();

    // The sprite of the picture template at `picturePath`; null when there is none.
    static km::SpriteRef PictureOf(const std::string& picturePath);

    void OnDestroy() override;

private:
    void FillStrip(const std::vector<std::string>& names);

    bool stageRoll_ = false;
    bool spinning_ = false;
    bool spinDone_ = false;
};
