#pragma once
// AdManager: the ad facade, as far as the game's screens use it so far: a rewarded ad waited
// for, shown and answered through a callback.
//
// The ads come from a provider (the ad network). This headless build has none, so the facade
// reads as not initialised and a request waits until it is cancelled. Tests (and, later, the
// platform bridge) set a provider: while one is set the facade reads as initialised and every
// request is handed to it with an answer function that it may call at once, later or never.
//
// One request is pending at a time: a new request replaces the previous one (whose answer is
// then ignored), CancelRewardedAdLoadAndPlay drops it, and only the first answer of the
// pending request reaches its callback. Main thread only.

#include <functional>
#include <string>

#include "services/bridge/GMSExt.h"

class AdManager {
public:
    // (success, reward type, amount).
    using RewardCallback = std::function<void(bool success, const std::string& rewardType, int amount)>;
    using Answer = std::function<void(bool success, const std::string& rewardType, int amount)>;
    // Called with each request's answer function.
    using RewardedProvider = std::function<void(Answer answer)>;

    // True while a provider is set.
    static bool IsInitialized();
    // Waits for a ready rewarded ad and shows it, then calls back once. `timeout` is the wait the
    // caller allows; callers keep their own time-out and cancel when it fires.
    static void LoadAndShowRewardedAd(RewardCallback callback, float timeout);
    // Drops the pending request: its answer, if it ever comes, reaches nobody.
    static void CancelRewardedAdLoadAndPlay();
    // Whether a request is waiting for its answer.
    static bool IsRewardedAdPending();
    // Requests made and cancels asked for in this process.
    static int RewardedRequests();
    static int RewardedCancels();

    // An empty provider removes it.
    static void SetRewardedProvider(RewardedProvider provider);

    // Whether the player's A/B group shows ads: true until ContrastTest::Init sets it.
    static bool& AdEnable;

    // Shows an interstitial when one could be (never in this build: there is no interstitial
    // provider), then in every case runs `callback` 0.01 s of game time later.
    static void TryPlayInterstitialAd(std::function<void()> callback, InterstitialAdType type);

    // A rewarded ad for the entry lottery was watched on the open level entry panel; the panel
    // clears it when it is made.
    static bool& IsOpenRollerAD();

    // ---- rewarded readiness ----
    // A rewarded ad is ready to show: only while a provider is set and it has said so (never in
    // this build, which has no ad SDK).
    static bool HasLoadedRewardedAd();
    // The provider's readiness report (tests force it); ignored while no provider is set.
    static void SetRewardedAdLoaded(bool loaded);

    // ---- the interstitial ----
    // Nil until an interstitial provider reports a state (never in this build: without an advert
    // SDK it stays Nil). Showing one makes it Nil again until the provider loads the next.
    enum class AdState { Nil = 0, Request = 1, Loaded = 2, Showing = 3, Failed = 4 };
    static AdState interstitialAdState();
    // Shows the Loaded interstitial; `onClose` runs once when it is dismissed (CloseInterstitialAd).
    // Without a Loaded interstitial the show fails and `onClose` runs at once.
    static void ShowInterstitialAd(std::function<void()> onClose);
    // The provider's side (tests, later the platform bridge): sets the state, and ends the
    // interstitial on show, running its close action; false when none is showing.
    static void SetInterstitialAdState(AdState state);
    static bool CloseInterstitialAd();
    static int InterstitialShows();
};
