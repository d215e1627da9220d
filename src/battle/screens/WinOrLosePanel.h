#pragma once
// WinOrLosePanel: the older end screen of a target-practice level. Nothing in the game's flow opens
// it (only the developer scene UnlockTest opens its test template "UnPack/UnlockTestResult",
// tools/UnlockTest/UnlockTest.h); the panels inside its template reach it through
// their references: the unlock screens and the purchase suggestion refresh its currency
// (SetCurrency), show the purchase tips again (ShowPurchaseTips), toggle the 3D weapon list
// (SetScrollViewActive) and set isUnlockWeapon; its reward box (CountdownSettlement) refreshes its
// currency after paying.
//
// The screen expects to sit under a parent whose first child is the screen underneath (shown
// again by every button, and played "EnterMapViewAni" at speed 0.7 when this one is destroyed),
// and an object named "CameraShop" whose camera becomes its canvas camera.
//
// Fail: the score, SE_RESULT_LOSE with the lobby music 1.5 s later, "FailAnimationNew"; Try again
// (CurrentLevelBtn) replays through the opener's action, Home (fail_Home) leaves.
// Win: SE_CLASSIC_RESULT_WIN with the lobby music 1 s later; the parachute rule; the first-clear
// reward of the Level row's rewardedItems when the player record has not counted it (the kind of
// the first entry decides: currency sums dollars and diamonds, a weapon reward takes every entry's
// subType as a weapon id, advert-reward weapons left out); the progress slider jumps to the
// level's frame through a cut clip "cutClip_"; "WinRewardAni"; after 1 s one 7-frame step of the
// slider ("cutClip") and, with no reward being presented, the purchase tips 0.3 s later; after
// 1.3 s the reward presentation (cover or box clip, then the unlock screen), after which the
// reward counts as gained.
// Next and the time-level button switch to the next level (Global::currLevel, then the
// next-level prompt 2.3 s later: gift, rating prompt or level entry panel, its handle kept in
// UIManager::cor); Replay replays through the opener's action; Back leaves (or only closes the 3D
// unlock screen while its weapon list is up). Leaving destroys the screen and sends "ready".
// Main thread only.

#include <cstdint>
#include <functional>

#include "data/progress/PlayerShootParam.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menu/entry/StageWrapperData.h"
#include "rewards/RewardedItem.h"

class CountdownSettlement;
class GameView;
class SuggestToBuyInfo;
class UnlockPanel3D;
class UnlockProgressInfo;

class WinOrLosePanel : public km::Component {
public:
    static constexpr const char* kFailAni = "FailAnimationNew";
    static constexpr const char* kParachuteAni = "WinRewardParachute";
    static constexpr const char* kWinAni = "WinRewardAni";
    static constexpr const char* kEnterMapAni = "EnterMapViewAni";
    static constexpr const char* kJumpClip = "cutClip_";
    static constexpr const char* kStepClip = "cutClip";
    static constexpr float kSliderStepDelay = 1.0f;
    static constexpr float kPresentDelay = 1.3f;
    static constexpr float kTipsDelay = 0.3f;
    static constexpr float kPromptDelay = 2.3f;

    km::Handle<km::ClipPlayer> animation;
    km::Handle<km::Text> txtScoreFail;
    km::Handle<km::Button> replay_Win;
    km::Handle<km::Button> CurrentLevelBtn;
    km::Handle<km::Button> NextLevelBtn;
    km::Handle<km::Button> nextLevelBtnCountDown;
    std::function<void()> doJob;
    km::Handle<km::ClipPlayer> winAni;
    km::Handle<km::Button> fail_Home;
    Qel::Data::PlayerShootParam param_;
    km::Handle<UnlockPanel3D> unlockPanel3D;
    km::Handle<GameView> view;
    int32_t MaxLevel = 0;
    int32_t endVaule = 0;
    km::Handle<km::ClipPlayer> sliderAnimation;
    int32_t currLevel = 0;
    km::Handle<UnlockProgressInfo> sliderOne;
    km::Handle<UnlockProgressInfo> sliderSecond;
    RewardedItemType itemType = RewardedItemType::WeaponItem;
    int32_t dollarsReward = 0;
    int32_t diamondReward = 0;
    km::Handle<km::Button> btnBack;
    km::Handle<km::GameObject> go_curr_EN;
    km::Handle<km::GameObject> go_next_EN;
    km::Handle<km::GameObject> go_countdown_EN;
    km::Handle<km::Button> btnReward;
    km::Handle<CountdownSettlement> settle;
    km::Handle<SuggestToBuyInfo> suggestToBuy;
    bool isUnlock = false;
    km::Handle<km::Text> diamondTxt;
    km::Handle<km::Text> CoinTxt;
    bool isUnlockWeapon = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void showWinOrLose(const Qel::Data::PlayerShootParam& param, std::function<void()> tryMore);
    void SetCurrency();
    void ShowPurchaseTips();
    void SetScrollViewActive(bool able);
    bool getWeaponState(int32_t weaponId) const;
    static int32_t CalculateStartFram(int32_t vaule, int32_t level);
    // The start action handed to the level entry panel.
    static void worker(const StageWrapperData& wrapperData);

    // The buttons.
    void BackBtnOnClick();
    void EnterLevelOnClick();
    void ReplayOnClick();
    void OnClickReward();

    // The next-level prompt 2.3 s after a level switch (also with no screen left).
    static void NextLevelPrompt(int32_t level);

private:
    void PlayMusic(bool win);
    void PlayParachuteAni(int32_t level);
    void SetupFirstClear();
    void PresentFirstClear();
    void ShowSlider(int32_t level);
    void SliderStep();
    void SetRewardButtons(bool shown);
    void ShowParentContent();
    void LevelSwitch(int32_t level);
    bool RewardPending() const;
};
