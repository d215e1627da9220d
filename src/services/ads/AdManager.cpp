/*
 * Gives the game one static front for ads and passes the calls on to a provider. Until Start
 * builds the real provider, and always in the editor, Active falls back to the hand-driven one,
 * whose ad states and answers are set through this class. Counters, the plain rewarded request and
 * both providers share one State, which is reset with the Game layer. The no-forced-ads preference
 * is checked here, before interstitial and banner calls reach a provider; rewarded ads ignore it.
 */
#include "services/ads/AdManager.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Resettable.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneManager.h"
#include "frame/async/CorvaneGame.h"
#include "services/ads/AdPerception.h"
#include "services/ads/RaveltAdsProvider.h"

namespace {

// The provider driven by hand: initialised while an answer function is set.
class HandAdProvider final : public AdProvider {
public:
    AdManager::RewardedProvider answerer;
    bool rewardedLoaded = false;
    AdState interstitial = AdState::Nil;
    std::function<void()> interstitialClose;
    int interstitialShows = 0;
    RewardCallback pending;
    uint64_t pendingId = 0;  // 0: none
    uint64_t nextId = 1;

    bool IsSdkInitialized() override { return static_cast<bool>(answerer); }
    AdState GetBannerState() override { return AdState::Nil; }
    void CreateBanner() override {}
    void DestoryBanner() override {}
    void SetBannerVisible(bool) override {}
    AdState GetInterstitialAdState() override { return interstitial; }
    void LoadInterstitialAd() override {}
    void ShowInterstitialAd(std::function<void()> onClose) override {
        if (interstitial != AdState::Loaded) {
            // With no loaded ad the close callback runs at once, so a caller waiting for it is not
            // left hanging.
            if (onClose) onClose();
            return;
        }
        ++interstitialShows;
        interstitial = AdState::Shown;
        interstitialClose = std::move(onClose);
    }
    bool Close() {
        if (interstitial != AdState::Shown) return false;
        interstitial = AdState::Nil;
        // The state and the callback are cleared before the call, so the callback can set up
        // another interstitial without it being wiped afterwards.
        std::function<void()> close = std::exchange(interstitialClose, nullptr);
        if (close) close();
        return true;
    }
    bool HasLoadedRewardedAd() override { return IsSdkInitialized() && rewardedLoaded; }
    void LoadRewardedAd() override {}
    void LoadAndShowRewardedAd(RewardCallback callback, float, ShowCallback) override;
    void CancelRewardedAdLoadAndPlay() override {
        // Drops the request without running its callback; with the id at 0, a late answer no
        // longer matches.
        pending = nullptr;
        pendingId = 0;
    }
    void ShowMediumRectangle(int, int, int, int, int) override {}
    void HideMediumRectangle() override {}
};

struct State {
    km::Handle<AdManager> instance;
    std::unique_ptr<AdProvider> provider;
    HandAdProvider hand;
    int requests = 0;
    int cancels = 0;
    int interstitialLoads = 0;
    int rewardedLoads = 0;
    bool rollerAd = false;
    // The plain-callback request.
    bool s_isRewardADing = false;
    km::RoutineHandle s_rewardCor;
};

State& St() {
    static km::Resettable<State> state("AdManager", km::ResetLayer::Game, [](State& s) {
        // The provider first: it unsubscribes and stops its wait while the rest still stands.
        s.provider.reset();
        s = State{};
    });
    return *state;
}

void HandAdProvider::LoadAndShowRewardedAd(RewardCallback callback, float, ShowCallback) {
    // Each request gets its own id. If request 2 replaces request 1, a late answer to 1 finds
    // pendingId 2 and is ignored, and the callback of 1 never runs.
    const uint64_t id = nextId++;
    pending = std::move(callback);
    pendingId = id;
    // Without an answerer the request stays pending until it is cancelled or replaced.
    if (!answerer) return;
    // The answerer may answer inside this call; a copy keeps it alive if it replaces itself.
    AdManager::RewardedProvider answer = answerer;
    answer([id](bool success, const std::string& type, int amount) {
        HandAdProvider& h = St().hand;
        if (h.pendingId != id) return;
        // Emptied before the callback runs, so a request started from inside it is not cleared by
        // this one.
        RewardCallback cb = std::exchange(h.pending, nullptr);
        h.pendingId = 0;
        if (cb) cb(success, type, amount);
    });
}

// The built provider, else the one driven by hand.
AdProvider& Active() {
    State& s = St();
    return s.provider ? *s.provider : static_cast<AdProvider&>(s.hand);
}

bool Editor() {
    return km::Application::IsEditor();
}

}  // namespace

AdManager* AdManager::instance() {
    return St().instance.Get();
}

AdProvider* AdManager::adProvider() {
    return St().provider.get();
}

bool AdManager::NoForcedAds() {
    return km::Preferences::Instance().GetInt(kNoForcedAdsKey, 0) != 0;
}

void AdManager::SetNoForcedAds(bool value) {
    km::Preferences::Instance().SetInt(kNoForcedAdsKey, value ? 1 : 0);
}

bool& AdManager::IsOpenRollerAD() {
    return St().rollerAd;
}

bool AdManager::IsInitialized() {
    return Active().IsSdkInitialized();
}

// ---- rewarded

bool AdManager::HasLoadedRewardedAd() {
    return Active().HasLoadedRewardedAd();
}

void AdManager::LoadRewardedAd() {
    ++St().rewardedLoads;
    Active().LoadRewardedAd();
}

// Plain-callback requests also pass through here once the provider is initialised, so the counter
// includes them.
void AdManager::LoadAndShowRewardedAd(RewardCallback callback, float timeout, ShowCallback onShow) {
    ++St().requests;
    Active().LoadAndShowRewardedAd(std::move(callback), timeout, std::move(onShow));
}

void AdManager::LoadAndShowRewardedAd(std::function<void(bool success)> overCallback) {
    State& s = St();
    // One plain request at a time: a second call is dropped and its callback is never run.
    if (s.s_isRewardADing) return;
    s.s_isRewardADing = true;
    corvane::Game::CancelCall(s.s_rewardCor);
    // The timer is set before the provider is asked, because an answer may arrive inside that call
    // and must find the timer to cancel it.
    s.s_rewardCor = corvane::Game::DelayedCall(
        [overCallback] {
            // Cancelling comes first so that the provider lets go of the request before the
            // failure is reported. The flag is also lowered before overCallback, which may then
            // start a new request.
            CancelRewardedAdLoadAndPlay();
            State& st = St();
            st.s_isRewardADing = false;
            st.s_rewardCor = {};
            if (overCallback) overCallback(false);
        },
        kPlainRewardTimeout);
    // With no initialised provider the timer is left running, so the caller still gets false after
    // kPlainRewardTimeout.
    if (!IsInitialized()) return;
    LoadAndShowRewardedAd(
        [overCallback](bool success, const std::string&, int) {
            State& st = St();
            corvane::Game::CancelCall(st.s_rewardCor);
            st.s_rewardCor = {};
            st.s_isRewardADing = false;
            if (overCallback) overCallback(success);
        },
        kPlainRewardTimeout);
}

void AdManager::CancelRewardedAdLoadAndPlay() {
    ++St().cancels;
    Active().CancelRewardedAdLoadAndPlay();
}

int AdManager::RewardedRequests() {
    return St().requests;
}

int AdManager::RewardedCancels() {
    return St().cancels;
}

// ---- interstitial

AdState AdManager::interstitialAdState() {
    if (NoForcedAds()) return AdState::Nil;
    return Active().GetInterstitialAdState();
}

void AdManager::LoadInterstitialAd() {
    if (NoForcedAds()) return;
    ++St().interstitialLoads;
    Active().LoadInterstitialAd();
}

void AdManager::ShowInterstitialAd(std::function<void()> onClose) {
    State& s = St();
    // The hand-driven provider counts its own shows; calls that go to the built provider are
    // counted here, in the same counter.
    if (s.provider) ++s.hand.interstitialShows;
    Active().ShowInterstitialAd(std::move(onClose));
}

void AdManager::TryPlayInterstitialAd(std::function<void()> callback, InterstitialAdType type) {
    if (!Editor() && interstitialAdState() == AdState::Loaded && AdPerception::isOverNoAdLevel() &&
        !NoForcedAds()) {
        ShowInterstitialAd(nullptr);
        GMSExt::LogInterstitialAd(type);
    }
    // The callback is not tied to the ad closing: it runs after the fixed delay whether or not an
    // ad was shown.
    if (callback) corvane::Game::DelayedCall(std::move(callback), kInterstitialCallbackDelay);
}

// ---- banner and medium rectangle

void AdManager::SetBannerVisible(bool visible) {
    // When this check fails the call is dropped, hiding included. Past it, the no-forced-ads
    // preference turns a request to show into one to hide.
    if (Editor() || !AdPerception::isOverNoBannerLevel()) return;
    Active().SetBannerVisible(visible && !NoForcedAds());
}

void AdManager::CreateBanner() {
    if (Editor() || NoForcedAds()) return;
    Active().CreateBanner();
}

void AdManager::DestoryBanner() {
    // The preference is not tested here, so a banner created before it was set can still be
    // removed.
    if (Editor()) return;
    Active().DestoryBanner();
}

AdState AdManager::bannerState() {
    if (NoForcedAds()) return AdState::Request;
    return Active().GetBannerState();
}

void AdManager::ShowMediumRectangle(int align, int leftMarginInDp, int rightMarginInDp, int topMarginInDp,
                                    int bottomMarginInDp) {
    // Goes to the built provider alone; before Start has made one, nothing happens.
    if (AdProvider* p = adProvider())
        p->ShowMediumRectangle(align, leftMarginInDp, rightMarginInDp, topMarginInDp, bottomMarginInDp);
}

void AdManager::HideMediumRectangle() {
    if (AdProvider* p = adProvider()) p->HideMediumRectangle();
}

// ---- the provider driven by hand

void AdManager::SetRewardedProvider(RewardedProvider provider) {
    // An empty function makes the hand-driven provider report itself as not initialised. Once a
    // provider is built, Active no longer picks this one.
    St().hand.answerer = std::move(provider);
}

void AdManager::SetRewardedAdLoaded(bool loaded) {
    St().hand.rewardedLoaded = loaded;
}

bool AdManager::IsRewardedAdPending() {
    return St().hand.pendingId != 0;
}

void AdManager::SetInterstitialAdState(AdState state) {
    St().hand.interstitial = state;
}

bool AdManager::CloseInterstitialAd() {
    return St().hand.Close();
}

int AdManager::InterstitialLoads() {
    return St().interstitialLoads;
}

int AdManager::RewardedLoads() {
    return St().rewardedLoads;
}

int AdManager::InterstitialShows() {
    return St().hand.interstitialShows;
}

// ---- the component

void AdManager::Awake() {
    // The latest component to awake becomes the instance, replacing any earlier one.
    St().instance = GetHandleAs<AdManager>();
    km::GameObject* self = GetGameObject();
    // Only an object without a parent is kept across scene loads.
    if (self->GetTransform().GetParent() == nullptr) km::SceneManager::KeepAcrossLoads(self);
}

void AdManager::Start() {
    State& s = St();
    // The provider is built once, by the current instance. It belongs to State rather than to the
    // component, so it outlives this object and a later AdManager finds it already there.
    if (Editor() || s.provider || s.instance.Get() != this) return;
    s.provider = std::make_unique<RaveltAdsProvider>();
}

KM_COMPONENT(AdManager, "AdManager");
