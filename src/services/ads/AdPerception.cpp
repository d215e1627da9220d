/*
 * Turns app starts, frames, scene changes and messages into load and show calls on AdManager.
 * Awake counts the start, Start hooks up the listeners, and Update preloads once a scene change
 * has set gameEntered. A finished battle starts a waiting routine that plays an interstitial if
 * one is loaded in time, and opening a level or battle screen cancels it. The two sides meet in
 * battleEndInterstitialAdCor_, which is null whenever no routine is tracked. The stored level
 * written at battle end feeds the gates read everywhere else.
 */
#include "services/ads/AdPerception.h"

#include <memory>
#include <string>

#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/events/Messenger.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "frame/async/CorvaneGame.h"
#include "frame/startup/Global.h"
#include "services/ads/AdManager.h"

namespace {

constexpr const char* kSplashScene = "Splash";
constexpr const char* kMenuScene = "Game";
constexpr const char* kNoAdSceneMark = "Bake";

int StoredLevel() {
    return km::Preferences::Instance().GetInt(AdPerception::kCurrMaxLevelKey, 0);
}

// Without an active scene the answer is false, so the ad is not held back.
bool InNoAdScene() {
    const km::Scene* scene = km::SceneManager::GetActiveScene();
    return scene && scene->GetName().find(kNoAdSceneMark) != std::string::npos;
}

}  // namespace

// An absent key reads 0, so a new player already preloads here while isOverNoAdLevel still
// refuses.
bool AdPerception::needPrepareAD() {
    return StoredLevel() >= -5;
}

bool AdPerception::isOverNoAdLevel() {
    return StoredLevel() > 0;
}

bool AdPerception::isOverNoBannerLevel() {
    return StoredLevel() > 0;
}

int AdPerception::appStartupCount() {
    return km::Preferences::Instance().GetInt(kAppStartupCountKey, 0);
}

bool& AdPerception::gameEntered() {
    static km::Resettable<bool> entered("AdPerception.gameEntered", km::ResetLayer::Game);
    return *entered;
}

// The count is raised before any scene change compares it: with noAdStartupCount at 1, the first
// start gives 1 > 1 and loads nothing on the splash scene, the second gives 2 > 1 and may load.
void AdPerception::OnAppStartup() {
    km::Preferences::Instance().SetInt(kAppStartupCountKey, appStartupCount() + 1);
    needShowAdOnStartup_ = true;
}

void AdPerception::Awake() {
    OnAppStartup();
}

void AdPerception::Start() {
    km::Messenger::MarkAsPermanent(kUiOpen);
    km::Messenger::MarkAsPermanent(kUiClose);
    km::Messenger::MarkAsPermanent(kBattleEnd);
    uiOpen_ =
        km::Subscription(km::Messenger::AddListener<UIEnum>(kUiOpen, [this](UIEnum ui) { OnUIOpen(ui); }));
    uiClose_ = km::Subscription(km::Messenger::AddListener<UIEnum>(kUiClose, [](UIEnum) {}));
    battleEnd_ = km::Subscription(
        km::Messenger::AddListener<int32_t>(kBattleEnd, [this](int32_t level) { OnBattleEnd(level); }));
    sceneChanged_ = km::SceneManager::ActiveSceneChanged().Add(
        [this](const km::Scene*, const km::Scene* current) { OnActiveSceneChanged(current); });
}

void AdPerception::OnDestroy() {
    // The callback captures this, so it must be gone before the component is.
    km::SceneManager::ActiveSceneChanged().Remove(sceneChanged_);
    StopLevelEndAd();
}

void AdPerception::Update() {
    // The count goes back to 0 only after a load pass, so a failed gate below leaves it at 100 or
    // more and the next frame tries again.
    if (++frameCount_ < kPreloadFrames) return;
    if (!AdManager::AdEnable || !AdManager::IsInitialized() || !gameEntered() || !needPrepareAD()) return;
    const AdState state = AdManager::interstitialAdState();
    if (state != AdState::Request && state != AdState::Loaded) AdManager::LoadInterstitialAd();
    AdManager::LoadRewardedAd();
    frameCount_ = 0;
}

void AdPerception::OnActiveSceneChanged(const km::Scene* current) {
    // This return covers both scenes: a menu that becomes active before the network is initialised
    // leaves gameEntered unset until a later activation.
    if (!current || !AdManager::AdEnable || !AdManager::IsInitialized()) return;
    const std::string& name = current->GetName();
    if (name == kSplashScene) {
        if (needShowAdOnStartup_ && appStartupCount() > noAdStartupCount && isOverNoAdLevel())
            AdManager::LoadInterstitialAd();
    } else if (name == kMenuScene) {
        gameEntered() = true;
    }
}

void AdPerception::OnUIOpen(UIEnum screen) {
    currUI_ = screen;
    if ((screen == UIEnum::Level || screen == UIEnum::Battle) && AdManager::IsInitialized()) StopLevelEndAd();
}

void AdPerception::OnBattleEnd(int32_t level) {
    if (!AdManager::IsInitialized() || level < 1) return;
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::ChallengeDataDefine* row = tables ? tables->GetChallengeDataByID(level) : nullptr;
    if (!row) {
        km::Log::Warningf("AdPerception: level {} has no challenge row; no level-end interstitial", level);
    } else if (row->ConstraintType != static_cast<int32_t>(Global::Enum_ConstraintType::Time)) {
        // The flag skips one ad and is used up here; a timed level leaves it set for the next
        // untimed one.
        if (GMSExt::IsSkipNextINTER_Ad)
            GMSExt::IsSkipNextINTER_Ad = false;
        else
            StartLevelEndAd(InterstitialAdType::LEVEL_END, kLevelEndWaitSeconds);
    }
    // Reached for timed levels and missing rows too. The value only rises: with 7 stored, level 5
    // changes nothing and level 8 stores 8.
    km::Preferences& prefs = km::Preferences::Instance();
    if (prefs.GetInt(kCurrMaxLevelKey, 0) < level) prefs.SetInt(kCurrMaxLevelKey, level);
}

void AdPerception::StartLevelEndAd(InterstitialAdType type, float expiredSec) {
    // An earlier routine is replaced, not stopped: it runs on, untracked.
    battleEndInterstitialAdCor_ = {};
    if (!AdManager::AdEnable) return;
    const double deadline = km::Time::FrameGameTime() + expiredSec;
    const km::Handle<AdPerception> me = GetHandleAs<AdPerception>();
    // The finishing lambda needs the handle that WaitCallUntil returns only after taking the
    // lambda, so both share this slot, filled by the assignment.
    auto mine = std::make_shared<km::RoutineHandle>();
    *mine = corvane::Game::WaitCallUntil(
        [deadline] {
            return (AdManager::IsInitialized() && AdManager::interstitialAdState() == AdState::Loaded) ||
                   km::Time::Reached(km::Time::FrameGameTime(), deadline);
        },
        [me, mine, type] {
            // The component may be gone by now, and a replaced routine must not clear the handle
            // of its successor, hence the comparison.
            if (AdPerception* self = me.Get(); self && self->battleEndInterstitialAdCor_ == *mine)
                self->battleEndInterstitialAdCor_ = {};
            // The wait also ends at the deadline, so the state is read again; without a loaded ad
            // nothing plays.
            if (AdManager::interstitialAdState() == AdState::Loaded && !InNoAdScene())
                AdManager::TryPlayInterstitialAd(nullptr, type);
        });
    battleEndInterstitialAdCor_ = *mine;
}

void AdPerception::StopLevelEndAd() {
    // A null handle makes this a no-op, so callers need not check for a pending routine.
    if (battleEndInterstitialAdCor_.IsNull()) return;
    corvane::Game::CancelCall(battleEndInterstitialAdCor_);
    battleEndInterstitialAdCor_ = {};
}

KM_COMPONENT(AdPerception, "AdPerception", km::Field("noAdStartupCount", &AdPerception::noAdStartupCount));
