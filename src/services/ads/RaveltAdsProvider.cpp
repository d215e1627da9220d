/*
 * Turns the SDK's calls and events into the ad provider interface. Requests go out through
 * RaveltProxy, and results come back through EventAgent handlers that the constructor subscribes.
 * Between the two, the close action and the reward callback wait in members, and the first fitting
 * event takes them out and runs them. The enable flags live outside the object and are shared by
 * its instances. Queued waits and handlers reach the provider through `self_`, which the
 * destructor clears.
 */
#include "services/ads/RaveltAdsProvider.h"

#include <utility>
#include <vector>

#include "engine/core/Resettable.h"
#include "engine/time/Time.h"
#include "frame/async/CorvaneGame.h"
#include "services/ads/Blacklist.h"
#include "services/bridge/EventAgent.h"
#include "services/bridge/RaveltProxy.h"

namespace {

// Process-wide: the network said it is ready, and each kind of ad was enabled once.
struct Flags {
    bool initialized = false;
    bool bannerEnabled = false;
    bool interstitialEnabled = false;
    bool rewardedEnabled = false;
};

// The function-local static is built at first use, so the flags exist whenever a provider asks for
// them, whatever the order of static initialisation.
Flags& F() {
    static km::Resettable<Flags> flags("RaveltAdsProvider", km::ResetLayer::Game);
    return *flags;
}

}  // namespace

// The events differ in their parameters. Wrapping event and token in a plain function lets one
// list undo the different subscriptions.
struct RaveltAdsProvider::Tokens {
    std::vector<std::function<void()>> removers;
};

RaveltAdsProvider::RaveltAdsProvider()
    : self_(std::make_shared<RaveltAdsProvider*>(this)), tokens_(std::make_unique<Tokens>()) {
    // This has to come first: the enabling methods below read the same state. On a listed device
    // the early return leaves `removers` empty, so the destructor has nothing to unsubscribe.
    SetIsInBlackList(Blacklist::Has());
    if (IsInBlackList()) return;
    // Subscribed before the ads are enabled, so an event that follows from enabling finds its
    // handler.
    Subscribe();
    CreateBanner();
    LoadInterstitialAd();
    LoadRewardedAd();
}

RaveltAdsProvider::~RaveltAdsProvider() {
    *self_ = nullptr;
    // Just the latest wait is stored. Older ones still queued find the provider gone at their next
    // test and end without answering their callbacks.
    corvane::Game::CancelCall(rewardedAdCor_);
    Unsubscribe();
}

void RaveltAdsProvider::Subscribe() {
    // Each handler reaches the provider through `self_`, so one that runs after the provider
    // went does nothing.
    std::weak_ptr<RaveltAdsProvider*> weak = self_;
    // Binds one event to one member function and records how to undo it. `this` is used while
    // subscribing; the stored handler carries the weak pointer instead.
    auto add = [this, weak](auto& event, auto method) {
        const auto token = event.Add([weak, method](const auto&... args) {
            if (auto p = weak.lock(); p && *p) ((**p).*method)(args...);
        });
        // The remover keeps a reference to the event, so the event must outlive this provider.
        tokens_->removers.push_back([&event, token] { event.Remove(token); });
    };
    add(EventAgent::onNetworkInitialized(), &RaveltAdsProvider::onNetworkInitialized);
    add(EventAgent::onBannerFailedToLoad(), &RaveltAdsProvider::onBannerFailedToLoad);
    add(EventAgent::onBannerLoaded(), &RaveltAdsProvider::onBannerLoaded);
    add(EventAgent::onInterstitialAdFailedToShow(), &RaveltAdsProvider::onInterstitialAdFailedToShow);
    add(EventAgent::onInterstitialAdDismissed(), &RaveltAdsProvider::onInterstitialAdDismissed);
    add(EventAgent::onInterstitialAdLoaded(), &RaveltAdsProvider::onInterstitialAdLoaded);
    add(EventAgent::onInterstitialAdFailedToLoad(), &RaveltAdsProvider::onInterstitialAdFailedToLoad);
    add(EventAgent::onRewardedAdFailedToShow(), &RaveltAdsProvider::onRewardedAdFailedToShow);
    add(EventAgent::onRewardedAdDismissed(), &RaveltAdsProvider::onRewardedAdDismissed);
    add(EventAgent::onRewardedAdEarnedReward(), &RaveltAdsProvider::onRewardedAdEarnedReward);
    add(EventAgent::onRewardedAdLoaded(), &RaveltAdsProvider::onRewardedAdLoaded);
    add(EventAgent::onRewardedAdFailedToLoad(), &RaveltAdsProvider::onRewardedAdFailedToLoad);
    add(EventAgent::onRewardedInterstitialAdFailedToShow(),
        &RaveltAdsProvider::onRewardedInterstitialAdFailedToShow);
    add(EventAgent::onRewardedInterstitialAdDismissed(),
        &RaveltAdsProvider::onRewardedInterstitialAdDismissed);
    add(EventAgent::onRewardedInterstitialAdEarnedReward(),
        &RaveltAdsProvider::onRewardedInterstitialAdEarnedReward);
}

void RaveltAdsProvider::Unsubscribe() {
    for (auto& remove : tokens_->removers)
        remove();
    tokens_->removers.clear();
}

// Describes the handlers as data: event name, parameter kinds and the call to make. The lambdas
// hold a plain `this`, unlike those in Subscribe, so the list must not be used after the provider
// is gone.
std::vector<AdProvider::EventHandler> RaveltAdsProvider::EventHandlers() {
    using P = Param;
    using A = const std::vector<Arg>&;
    // The kinds and the indices in the lambda must agree, as the arguments are read without a size
    // check. onBannerLoaded lists two texts and two integers, so it reads `text` from 0 and 1 and
    // `number` from 2 and 3. Change both together.
    return {
        {"onNetworkInitialized", {}, [this](A) { onNetworkInitialized(); }},
        {"onBannerFailedToLoad",
         {P::Text, P::Text, P::Text},
         [this](A a) { onBannerFailedToLoad(a[0].text, a[1].text, a[2].text); }},
        {"onBannerLoaded",
         {P::Text, P::Text, P::Int, P::Int},
         [this](A a) { onBannerLoaded(a[0].text, a[1].text, a[2].number, a[3].number); }},
        {"onInterstitialAdFailedToShow",
         {P::Text, P::Text, P::Text},
         [this](A a) { onInterstitialAdFailedToShow(a[0].text, a[1].text, a[2].text); }},
        {"onInterstitialAdDismissed",
         {P::Text, P::Text},
         [this](A a) { onInterstitialAdDismissed(a[0].text, a[1].text); }},
        {"onInterstitialAdLoaded",
         {P::Text, P::Text},
         [this](A a) { onInterstitialAdLoaded(a[0].text, a[1].text); }},
        {"onInterstitialAdFailedToLoad",
         {P::Text, P::Text, P::Text},
         [this](A a) { onInterstitialAdFailedToLoad(a[0].text, a[1].text, a[2].text); }},
        {"onRewardedAdFailedToShow",
         {P::Text, P::Text, P::Text},
         [this](A a) { onRewardedAdFailedToShow(a[0].text, a[1].text, a[2].text); }},
        {"onRewardedAdDismissed",
         {P::Text, P::Text},
         [this](A a) { onRewardedAdDismissed(a[0].text, a[1].text); }},
        {"onRewardedAdEarnedReward",
         {P::Text, P::Text, P::Text, P::Int},
         [this](A a) { onRewardedAdEarnedReward(a[0].text, a[1].text, a[2].text, a[3].number); }},
        {"onRewardedAdLoaded", {P::Text, P::Text}, [this](A a) { onRewardedAdLoaded(a[0].text, a[1].text); }},
        {"onRewardedAdFailedToLoad",
         {P::Text, P::Text, P::Text},
         [this](A a) { onRewardedAdFailedToLoad(a[0].text, a[1].text, a[2].text); }},
        {"onRewardedInterstitialAdFailedToShow",
         {P::Text, P::Text, P::Text},
         [this](A a) { onRewardedInterstitialAdFailedToShow(a[0].text, a[1].text, a[2].text); }},
        {"onRewardedInterstitialAdDismissed",
         {P::Text, P::Text},
         [this](A a) { onRewardedInterstitialAdDismissed(a[0].text, a[1].text); }},
        {"onRewardedInterstitialAdEarnedReward",
         {P::Text, P::Text, P::Text, P::Int},
         [this](A a) { onRewardedInterstitialAdEarnedReward(a[0].text, a[1].text, a[2].text, a[3].number); }},
    };
}

bool RaveltAdsProvider::IsSdkInitialized() {
    return F().initialized;
}

void RaveltAdsProvider::onNetworkInitialized() {
    // Kept with the process-wide flags, so a provider built after the event still reads
    // initialised until the flags are reset.
    F().initialized = true;
}

void RaveltAdsProvider::CreateBanner() {
    if (F().bannerEnabled || IsInBlackList()) return;
    // Set before the SDK calls, so a repeated call returns above. The medium rectangle is enabled
    // along with the banner and has no flag of its own.
    F().bannerEnabled = true;
    RaveltProxy::SetBannerEnable();
    RaveltProxy::SetMediumRectangleEnable();
}

void RaveltAdsProvider::SetBannerVisible(bool visible) {
    if (visible)
        RaveltProxy::ShowBanner();
    else
        RaveltProxy::HideBanner();
}

AdState RaveltAdsProvider::GetInterstitialAdState() {
    // A load still under way cannot be told apart from no ad: both read Nil.
    return RaveltProxy::IsInterstitialAdReady() ? AdState::Loaded : AdState::Nil;
}

void RaveltAdsProvider::LoadInterstitialAd() {
    if (F().interstitialEnabled || IsInBlackList()) return;
    F().interstitialEnabled = true;
    RaveltProxy::SetInterstitialAdEnable();
}

void RaveltAdsProvider::ShowInterstitialAd(std::function<void()> onClose) {
    // Stored before the show request, so a close event raised during that request already finds
    // its action.
    OnInterstitialAdClose_ = std::move(onClose);
    RaveltProxy::ShowInterstitialAd();
}

bool RaveltAdsProvider::HasLoadedRewardedAd() {
    return RaveltProxy::IsRewardedAdReady();
}

void RaveltAdsProvider::LoadRewardedAd() {
    if (F().rewardedEnabled || IsInBlackList()) return;
    F().rewardedEnabled = true;
    RaveltProxy::SetRewardedAdEnable();
}

void RaveltAdsProvider::LoadAndShowRewardedAd(RewardCallback rewardCallback, float, ShowCallback onShow) {
    // Sends nothing when rewarded ads were enabled before or the device is listed; the wait below
    // starts in either case.
    LoadRewardedAd();
    // Real time 10.0 gives a deadline of 12.0.
    const double deadline = km::Time::RealTime() + kRewardedWaitSeconds;
    std::weak_ptr<RaveltAdsProvider*> weak = self_;
    // The wait's own handle, known once WaitCallUntil returned (its callback never runs inside it).
    auto mine = std::make_shared<km::RoutineHandle>();
    *mine = corvane::Game::WaitCallUntil(
        [weak, deadline] {
            // A provider that is gone ends the wait at once, and the second function then returns
            // without touching it.
            auto p = weak.lock();
            if (!p || !*p) return true;
            return (**p).HasLoadedRewardedAd() || km::Time::Reached(km::Time::RealTime(), deadline);
        },
        [weak, mine, cb = std::move(rewardCallback), shown = std::move(onShow)]() mutable {
            auto p = weak.lock();
            if (!p || !*p) return;
            RaveltAdsProvider& self = **p;
            // This wait is over: it forgets the stored handle only when that is its own.
            if (self.rewardedAdCor_ == *mine) self.rewardedAdCor_ = {};
            // Readiness is tested again because the wait also ends at the deadline. An ad that
            // became ready by that same moment is still shown.
            if (self.HasLoadedRewardedAd()) {
                // The callback must be in place before the SDK is asked to show, or an early
                // result event would find nobody to tell.
                self.OnRewardedAdReward_ = std::move(cb);
                if (shown) shown();
                RaveltProxy::ShowRewardedAd();
            } else if (cb) {
                cb(false, "", 0);
            }
        });
    // A newer request overwrites the handle of an older one. If A waits and B follows, this holds
    // B; when A ends, its own handle differs, so B stays cancellable.
    rewardedAdCor_ = *mine;
}

void RaveltAdsProvider::CancelRewardedAdLoadAndPlay() {
    // The callback of the stopped wait gets no answer from here, neither success nor failure.
    if (rewardedAdCor_.IsNull()) return;
    corvane::Game::CancelCall(rewardedAdCor_);
    rewardedAdCor_ = {};
}

void RaveltAdsProvider::CloseInterstitial() {
    // The member is emptied before the call, so an action that shows another interstitial can
    // store its own close action without losing it afterwards.
    std::function<void()> close = std::exchange(OnInterstitialAdClose_, nullptr);
    if (close) close();
}

void RaveltAdsProvider::RewardResult(bool success, const std::string& type, int amount) {
    // Taking the callback out makes the first result final. When earned-reward is followed by
    // dismissed, the caller gets true, and the later false finds an empty member.
    RewardCallback cb = std::exchange(OnRewardedAdReward_, nullptr);
    if (cb) cb(success, type, amount);
}

void RaveltAdsProvider::FakeResult(bool success) {
    std::function<void(bool)> cb = std::exchange(OnFakeRwdAdReward_, nullptr);
    if (cb) cb(success);
}
