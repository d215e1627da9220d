#pragma once
// AdPerception: decides when interstitial and rewarded ads are preloaded and when the level-end
// interstitial plays. It sits on the start-up object, which survives every scene load, and
// keeps two counters in the preference store: "CURR_MAX_LEVEL", the highest level a
// "BATTLE_END" carried while the ad network was initialised (above 0 it opens every
// interstitial and the banner), and "AppStartupCount", one more each time the component is made.
//
// - Preload, every frame: from the 100th frame since the last one, and while ads are wanted
//   (AdManager::AdEnable), the network initialised, the menu scene "Game" was active once and
//   "CURR_MAX_LEVEL" >= -5: loads an interstitial unless one is requested or loaded, loads a
//   rewarded ad and counts again from 0. Until those hold it checks every frame.
// - Active scene "Splash" (while AdEnable and initialised): loads an interstitial once the app
//   started more than `noAdStartupCount` times and "CURR_MAX_LEVEL" is above 0. "Game" marks
//   the menu seen (for the process).
// - "BATTLE_END"(level), while initialised and level >= 1: unless the level is timed
//   (ConstraintType 1) or has no challenge row (one log line), the skip flag
//   (GMSExt::IsSkipNextINTER_Ad) is cleared, or else the level-end routine starts (it replaces
//   an earlier one); then "CURR_MAX_LEVEL" is raised to the level. The routine waits up to 5 s of
//   game time for a Loaded interstitial and plays it through TryPlayInterstitialAd, except in a
//   scene whose name holds "Bake" (case-sensitive).
// - "UI_OPEN"(screen) remembers the screen; Level or Battle, while initialised, stop the routine.
// The listeners are permanent (scene loads keep them) and go with the component.
// Main thread only.

#include <cstdint>

#include "engine/core/CallbackList.h"
#include "engine/events/ListenerHandle.h"
#include "engine/scene/Component.h"
#include "engine/schedule/Routine.h"
#include "services/bridge/GMSExt.h"
#include "ui/UIEnum.h"

namespace km {
class Scene;
}

class AdPerception : public km::Component {
public:
    static constexpr const char* kCurrMaxLevelKey = "CURR_MAX_LEVEL";
    static constexpr const char* kAppStartupCountKey = "AppStartupCount";
    static constexpr const char* kBattleEnd = "BATTLE_END";
    static constexpr int kPreloadFrames = 100;
    static constexpr float kLevelEndWaitSeconds = 5.0f;

    int noAdStartupCount = 1;

    // "CURR_MAX_LEVEL" (0 when absent) >= -5.
    static bool needPrepareAD();
    // "CURR_MAX_LEVEL" (0 when absent) > 0: interstitials may play.
    static bool isOverNoAdLevel();
    // The same: the banner may change.
    static bool isOverNoBannerLevel();
    // "AppStartupCount" (0 when absent).
    static int appStartupCount();
    // The menu scene has been active in this process.
    static bool& gameEntered();

    // One more app start (nothing calls it: creating the component counts).
    void OnAppStartup();

    int frameCount() const { return frameCount_; }
    UIEnum currUI() const { return currUI_; }
    bool needShowAdOnStartup() const { return needShowAdOnStartup_; }
    // Whether a level-end routine is pending.
    bool HasPendingLevelEndAd() const { return !battleEndInterstitialAdCor_.IsNull(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnUIOpen(UIEnum screen);
    void OnBattleEnd(int32_t level);
    void OnActiveSceneChanged(const km::Scene* current);
    void StartLevelEndAd(InterstitialAdType type, float expiredSec);
    void StopLevelEndAd();

    int frameCount_ = 0;
    UIEnum currUI_;
    bool needShowAdOnStartup_ = false;
    km::RoutineHandle battleEndInterstitialAdCor_;
    km::Subscription uiOpen_;
    km::Subscription uiClose_;
    km::Subscription battleEnd_;
    km::CallbackToken sceneChanged_;
};
