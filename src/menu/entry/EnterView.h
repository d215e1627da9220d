#pragma once
// EnterView: the first form of the level entry panel, kept beside EnterViewPanel; nothing opens
// it. showEnterView(row, loader) shows the level's bare ID, the red stripe of a time-limited
// level and its weapon kind. In place of the lottery it has a reward box, by the award level
// (getAwardLevel, 7):
//   below it the box button plays "UnlockTipsAni";
//   at it the box opens for free and Play, hidden until then, shows 0.5 s later;
//   above it a rewarded ad opens the box (5 s time-out, the no-ad tip on failure; the analytics
//   event goes out with the ad's answer).
// From the award level on the panel enters with "EnterLevelAni_1" and the box with
// "Level_Box_open". Opening the box plays "Level_Box_bullet" (SE_BINGOBOARD at half its length)
// and draws the award (SetAwardType): a in 1..3; a time-limited level gets +5a seconds
// (award_time), a rifle level a bullets (award_bullet), a shotgun level +5a% range (award_range,
// the player's shotgun range ratio 1 + 0.5a); the value (a for rifles, 5a otherwise) is stored in
// Global::awardDic under the level's ID after the map is cleared. Other weapon kinds get nothing.
// Play: the stamina check and the loader with the row, then "UI_OPEN" Battle and the level start.
// The ad's answer and its time-out hold handles only. Main thread only.

#include <cstdint>
#include <functional>

#include "engine/anim/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/RewardedAdButton.h"

namespace corvane {
struct ChallengeDataDefine;
}

class EnterView : public km::Component {
public:
    using Loader = std::function<void(const corvane::ChallengeDataDefine*)>;

    static constexpr const char* kTipsAni = "UnlockTipsAni";
    static constexpr const char* kBoxEnterAni = "Level_Box_open";
    static constexpr const char* kEnterAni = "EnterLevelAni_1";
    static constexpr const char* kDisappearAni = "EnterLeveLdisappearAni";
    static constexpr float kAdTimeout = 5.0f;
    static constexpr float kPlayDelay = 0.5f;

    km::Handle<km::Text> StageNum;
    km::Handle<km::Button> btnClose;
    km::Handle<km::Button> btnPlay;
    km::Handle<km::GameObject> loading;
    km::Handle<km::GameObject> play;
    const corvane::ChallengeDataDefine* _challenge = nullptr;
    Loader _loadScene;
    km::Handle<km::Image> lightCircul;
    km::Handle<km::Text> awardCount;
    km::Handle<km::ClipPlayer> mainAni;
    km::Handle<km::ClipPlayer> ani;
    km::Handle<km::Button> btnAD;
    int32_t bulletCount = 0;
    int32_t getAwardLevel = 7;
    km::Handle<km::Image> weaponType;
    km::SpriteRef sprayer;
    km::SpriteRef commonWeapon;
    // Award markers: objects whose first child holds the award's text.
    km::Handle<km::GameObject> award_bullet;
    km::Handle<km::GameObject> award_range;
    km::Handle<km::GameObject> award_time;
    int32_t type = 0;            // the level's fittedWeapon
    int32_t constraintType = 0;  // the row's rule (1: time-limited)
    int32_t allWaves = 0;
    km::Handle<km::GameObject> NoEnoughCoin;
    km::Handle<km::Image> horizontalStripe;
    km::SpriteRef horizontalStripeRed;

    void Awake() override;

    // A null row shows nothing (one log line).
    void showEnterView(const corvane::ChallengeDataDefine* challenge, Loader loadScene);
    void OnClickAd();
    void TipOfNoEnoughCoin();
    void CloseSelf();
    void OnClickPlay();
    // Draws and shows the box's award (above).
    void SetAwardType();

private:
    void EnterAniPlay(int32_t level);
    void OpenBox();

    RewardedAdButton boxAd_;
};
