#pragma once
// EnterViewPanel: the level entry panel ("UnPack/LeveLEnterInfo"), the screen between choosing
// a level and playing it: the stage caption, the red stripe of time-limited levels, the level's
// weapon kind and the level-entry lottery roller (RandomDrawManager) with its rules:
//   below the award level (13) the roller is locked and its button plays the locked hint;
//   at the award level one free roll, and Play shows only once a result is stored;
//   above it a roll costs a rewarded ad (5 s time-out, the no-ad toast on failure).
// Play closes the panel and starts the match on the field that is already loaded
// (LevelSelecter::HidLevelSelecter, LevelHelper::ShowPlayer), after the interstitial gate unless
// a rewarded roll was just watched here. An opener that hands a loader (the level map, the
// rating prompt) gets it run once instead, with the stored entry, and the panel closes.
//
// Play is made not interactable by its first press, so a second tap before the gate answers
// does nothing. The roller's ad answer and its time-out hold handles only: after the panel is
// gone they touch nothing. Main thread only.
//
// EnterViewPanelBak (EnterViewPanelBak.h), an older form nothing opens, is this panel with the
// older rules (olderForm_): award level 500; no unlock-tip picture and no goUnlock; a row fills
// targetInfo with its thresholds and gets neither a prepared roll nor the red stripe; Play loads
// (OnEnterLevel), opens the battle screen ("UI_OPEN" Battle), logs the level start and leaves the
// panel open, without the interstitial and without IsOpenRollerAD; the paid roll reports its
// analytics on the ad's answer, success or failure.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/anim/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/entry/EntrySteps.h"
#include "menu/entry/StageWrapperData.h"
#include "menu/entry/TargetInfo.h"
#include "ui/RewardedAdButton.h"

class RandomDrawManager;

class EnterViewPanel : public km::Component {
public:
    using Loader = std::function<void(const StageWrapperData&)>;

    EnterViewPanel() = default;

    static constexpr const char* kEnterAni = "EnterLevelAni_1";
    static constexpr const char* kDisappearAni = "EnterLeveLdisappearAni";
    static constexpr const char* kBoxAni = entrysteps::kBoxOpenClip;
    static constexpr float kAdTimeout = 5.0f;

    km::Handle<km::Text> StageNum;
    km::Handle<km::Button> btnClose;
    km::Handle<km::Button> btnPlay;
    km::Handle<km::GameObject> loading;
    km::Handle<km::GameObject> play;
    int32_t mChallengeID = 0;
    km::Handle<km::Image> lightCircul;
    km::Handle<km::ClipPlayer> mainAni;
    km::Handle<km::ClipPlayer> ani;
    km::Handle<km::Button> btnAD;
    int32_t getAwardLevel = 13;
    km::Handle<km::Image> weaponType;
    km::SpriteRef sprayer;
    km::SpriteRef commonWeapon;
    km::SpriteRef gatlin;
    km::Handle<km::GameObject> NoEnoughCoin;
    km::Handle<km::Image> horizontalStripe;
    km::SpriteRef horizontalStripeRed;
    km::Handle<RandomDrawManager> randomManager;
    bool isHasTrial = false;
    km::Handle<km::GameObject> goUnlock;
    km::Handle<km::Image> unlockTip;
    km::SpriteRef lvTip_Cn;
    km::SpriteRef lvTip_En;
    km::Handle<km::GameObject> StageIcon;
    km::Handle<TargetInfo> targetInfo;

    // Sets the current level, opens the panel kept across scene loads, full-screen, with the
    // level's row and no loader. Returns the panel (null when the template is missing).
    static EnterViewPanel* OnLevelEnter(int32_t level);

    void Awake() override;

    void showEnterView(const StageWrapperData& wrapperData, Loader worker);
    void OnClickAd();
    void TipOfNoEnoughCoin();
    void CloseSelf();
    // The stamina check, then the loader with the stored entry.
    void OnEnterLevel();
    void OnClickEnter();
    void OnClickPlay();
    void OnPlayBoxOpenAni();
    // Makes the best owned common weapon of the level's kind with at least 4 bullets the weapon
    // in use, when the level's weapon is still the default one and no weapon was won for it.
    static void EquipBestWeapon(const StageWrapperData& e);

    const std::optional<StageWrapperData>& mWrapperData() const { return wrapperData_; }

protected:
    explicit EnterViewPanel(bool olderForm) : olderForm_(olderForm) {}

private:
    void CheckTrialWeapon(int32_t challengeID);
    void CheckTrialWeapon_stage(int32_t stageID);
    void SetWeaponType(int32_t challengeID);
    void EnterAniPlay(int32_t level);

    std::optional<StageWrapperData> wrapperData_;
    Loader mLoadWoker;
    // The older form's rules (EnterViewPanelBak).
    bool olderForm_ = false;
    // The paid roll's rewarded ad.
    RewardedAdButton rollerAd_;
};
