#pragma once
// RaveltAdsProvider: the ad provider over the platform SDK (services/bridge/RaveltProxy.h). It
// asks the SDK through the bridge calls and learns results from the bridge events
// (EventAgent.h), which the dispatcher runs on the main thread.
//
// Built once, by the facade when its object starts. On a listed device (Blacklist.h) it stops
// there: no event is subscribed and no ad enabled, so it never reads initialised and nothing is
// ever ready. Otherwise it subscribes its events and enables banner, interstitial and rewarded
// ads; each enable is sent once per process (the flags are process-wide), whatever the
// "NO_FORCED_ADS" preference says: the facade gates showing, not enabling.
//
// Interstitial: ShowInterstitialAd keeps the close action (a second show replaces it) and asks
// the SDK to show; the next dismissed or failed-to-show event runs it once.
// Rewarded: LoadAndShowRewardedAd waits, testing every frame, until a rewarded ad is ready or
// 2.0 s of real time have passed (the caller's time-out is not used; game-time scaling does not
// matter). Ready: the callback becomes the pending rewarded action (replacing an earlier one),
// onShow runs and the ad shows; its first result event decides: earned-reward (true, type, amount),
// dismissed or failed-to-show (false, "", 0), and the action is forgotten, so a later event
// reaches nobody. Not ready: the callback gets (false, "", 0) in the frame the deadline passed.
// Each wait ends only itself: a second request while one waits gets its own answer, and
// CancelRewardedAdLoadAndPlay stops the latest wait (a showing ad's pending action stays).
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/schedule/Routine.h"
#include "services/ads/AdProvider.h"

class RaveltAdsProvider final : public AdProvider {
public:
    static constexpr double kRewardedWaitSeconds = 2.0;

    RaveltAdsProvider();
    ~RaveltAdsProvider() override;
    RaveltAdsProvider(const RaveltAdsProvider&) = delete;
    RaveltAdsProvider& operator=(const RaveltAdsProvider&) = delete;

    bool IsSdkInitialized() override;
    AdState GetBannerState() override { return AdState::Nil; }
    void CreateBanner() override;
    void DestoryBanner() override {}
    void SetBannerVisible(bool visible) override;
    AdState GetInterstitialAdState() override;
    void LoadInterstitialAd() override;
    void ShowInterstitialAd(std::function<void()> onClose) override;
    bool HasLoadedRewardedAd() override;
    void LoadRewardedAd() override;
    void LoadAndShowRewardedAd(RewardCallback rewardCallback, float timeout, ShowCallback onShow) override;
    void CancelRewardedAdLoadAndPlay() override;
    void ShowMediumRectangle(int, int, int, int, int) override {}
    void HideMediumRectangle() override {}

    // Dormant: nothing in the game calls these.
    void InitSdk() {}
    void SetOpenAdEnable() {}
    void ShowOpenAd() {}
    static int MergeAlign(int horizontal, int vertical) { return horizontal | vertical; }

    // Whether a readiness wait is stored (the latest request's).
    bool IsWaiting() const { return !rewardedAdCor_.IsNull(); }

protected:
    std::vector<EventHandler> EventHandlers() override;

private:
    using S = std::string;
    void onNetworkInitialized();
    void onBannerFailedToLoad(const S&, const S&, const S&) {}
    void onBannerLoaded(const S&, const S&, int32_t, int32_t) { HideMediumRectangle(); }
    void onInterstitialAdFailedToShow(const S&, const S&, const S&) { CloseInterstitial(); }
    void onInterstitialAdDismissed(const S&, const S&) { CloseInterstitial(); }
    void onInterstitialAdLoaded(const S&, const S&) {}
    void onInterstitialAdFailedToLoad(const S&, const S&, const S&) {}
    void onRewardedAdFailedToShow(const S&, const S&, const S&) { RewardResult(false, "", 0); }
    void onRewardedAdDismissed(const S&, const S&) { RewardResult(false, "", 0); }
    void onRewardedAdEarnedReward(const S&, const S&, const S& type, int32_t amount) {
        RewardResult(true, type, amount);
    }
    void onRewardedAdLoaded(const S&, const S&) {}
    void onRewardedAdFailedToLoad(const S&, const S&, const S&) {}
    void onRewardedInterstitialAdFailedToShow(const S&, const S&, const S&) { FakeResult(false); }
    void onRewardedInterstitialAdDismissed(const S&, const S&) { FakeResult(false); }
    void onRewardedInterstitialAdEarnedReward(const S&, const S&, const S&, int32_t) { FakeResult(true); }

    void CloseInterstitial();
    void RewardResult(bool success, const std::string& type, int amount);
    void FakeResult(bool success);
    void Subscribe();
    void Unsubscribe();

    std::function<void()> OnInterstitialAdClose_;
    RewardCallback OnRewardedAdReward_;
    std::function<void(bool)> OnFakeRwdAdReward_;
    km::RoutineHandle rewardedAdCor_;
    // Tells the waits and handlers still queued whether this provider lives.
    std::shared_ptr<RaveltAdsProvider*> self_;
    struct Tokens;
    std::unique_ptr<Tokens> tokens_;
};
