#pragma once
// AdManager: the one ad facade of the game, a component on the start-up object that lives for
// the process. It offers banner, interstitial and rewarded-ad operations to every screen and
// forwards them to its provider (`adProvider`), a RaveltAdsProvider over the platform SDK built
// when the object starts; inside the editor no provider is built.
//
// Gates of its own: the stored "NO_FORCED_ADS" (NoForcedAds, a bought gift pack) reads the
// interstitial as Nil, skips its loads and hides the banner where it would show; rewarded ads
// stay on. The banner changes only outside the editor and once "CURR_MAX_LEVEL" is above 0.
// TryPlayInterstitialAd is the gated interstitial of the level ends and the level entry.
//
// Without a built provider the facade answers from a provider driven by hand, which tests (and
// screens' tests) set up: SetRewardedProvider makes it initialised and hands each rewarded
// request's answer function over (to call at once, later or never; only the first answer of the
// pending request reaches its callback, a new request replaces the pending one, a cancel drops
// it), SetRewardedAdLoaded sets its rewarded readiness, SetInterstitialAdState its interstitial
// (a Loaded one shows and CloseInterstitialAd dismisses it; without one a show closes at once).
// A built provider ignores all of these.
//
// Main thread only; the state is reset with the Game layer.

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/schedule/Routine.h"
#include "services/ads/AdProvider.h"
#include "services/ads/AdState.h"
#include "services/bridge/GMSExt.h"

class AdManager : public km::Component {
public:
    using AdState = ::AdState;
    // (success, reward type, amount).
    using RewardCallback = AdProvider::RewardCallback;
    using ShowCallback = AdProvider::ShowCallback;
    using Answer = std::function<void(bool success, const std::string& rewardType, int amount)>;
    // Called with each request's answer function (the provider driven by hand).
    using RewardedProvider = std::function<void(Answer answer)>;

    static constexpr const char* kNoForcedAdsKey = "NO_FORCED_ADS";
    static constexpr float kInterstitialCallbackDelay = 0.01f;
    static constexpr float kPlainRewardTimeout = 3.0f;

    // The facade component (null until one is made).
    static AdManager* instance();
    // The built provider (null before the facade started, and inside the editor).
    static AdProvider* adProvider();

    // Whether the player's A/B group shows ads: true until ContrastTest::Init sets it.
    static bool& AdEnable;
    // The player bought a gift pack: "NO_FORCED_ADS" (0 when absent) is not 0; true stores 1.
    static bool NoForcedAds();
    static void SetNoForcedAds(bool value);
    // A rewarded ad for the entry lottery was watched on the open level entry panel; the panel
    // clears it when it is made.
    static bool& IsOpenRollerAD();

    // The provider exists and says its ad network is initialised.
    static bool IsInitialized();

    // ---- rewarded
    static bool HasLoadedRewardedAd();
    static void LoadRewardedAd();
    // Shows a rewarded ad when one is ready in time and answers once (see the provider);
    // `onShow` runs when the ad starts to show (the provider driven by hand shows none).
    static void LoadAndShowRewardedAd(RewardCallback callback, float timeout, ShowCallback onShow = nullptr);
    // The same with a plain success callback: one request at a time (a second one while it is
    // pending is ignored), ended by the answer or, after 3 s of game time, by a failure.
    static void LoadAndShowRewardedAd(std::function<void(bool success)> overCallback);
    static void CancelRewardedAdLoadAndPlay();
    // Requests made and cancels asked for in this process.
    static int RewardedRequests();
    static int RewardedCancels();

    // ---- interstitial
    // Nil while NoForcedAds, else the provider's.
    static AdState interstitialAdState();
    // Unless NoForcedAds.
    static void LoadInterstitialAd();
    // Forwards (no gate): `onClose` runs once the ad is dismissed or failed to show.
    static void ShowInterstitialAd(std::function<void()> onClose);
    // Shows a Loaded interstitial outside the editor when "CURR_MAX_LEVEL" is above 0 and not
    // NoForcedAds (with no close action, then its analytics event); in every case runs
    // `callback` 0.01 s of game time later, not waiting for the ad to close.
    static void TryPlayInterstitialAd(std::function<void()> callback, InterstitialAdType type);

    // ---- banner and medium rectangle
    static void SetBannerVisible(bool visible);
    static void CreateBanner();
    static void DestoryBanner();
    static AdState bannerState();
    static void ShowMediumRectangle(int align, int leftMarginInDp, int rightMarginInDp, int topMarginInDp,
                                    int bottomMarginInDp);
    static void HideMediumRectangle();

    // ---- the provider driven by hand (without a built provider)
    // An empty function makes it uninitialised again.
    static void SetRewardedProvider(RewardedProvider provider);
    static void SetRewardedAdLoaded(bool loaded);
    // Whether a rewarded request waits for its answer.
    static bool IsRewardedAdPending();
    static void SetInterstitialAdState(AdState state);
    // Dismisses the showing interstitial, running its close action; false when none shows.
    static bool CloseInterstitialAd();
    // Loads handed to the provider in this process (after the facade's own gates).
    static int InterstitialLoads();
    static int RewardedLoads();
    // Interstitial shows asked for (with a built provider) or made (by hand).
    static int InterstitialShows();

    void Awake() override;
    void Start() override;
};
