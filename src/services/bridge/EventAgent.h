#pragma once
// EventAgent: the 41 events the platform SDK's callbacks become (AppProxy.h). Each callback
// raises its event through Trigger<Name>, on the SDK's thread: the arguments are captured and
// the raise is queued on the main-thread dispatcher (Daemon.h), which runs one per frame; when
// it runs, a `sdk <callback> <arguments>` trace line is written and the handlers subscribed at
// that moment get it (a handler added after the raise but before the run gets it; one removed
// in between does not; with no handler it is dropped). The argument-free event reuses one
// action for every raise. Only onMediaSourceTracked is raised at once on the calling thread,
// without a trace line: its handlers must not touch engine objects.
//
//   EventAgent::onRewardedAdEarnedReward().Add([](auto& network, auto& placement, auto& type, int32_t n) {});
//   EventAgent::TriggerRewardedAdEarnedReward("local", "rewarded", "coin", 1);
//
// The events live for the process (reset: "EventAgent", Game layer, every handler dropped).

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "services/bridge/BridgeEvent.h"
#include "services/bridge/Daemon.h"
#include "services/bridge/ProductDetails.h"
#include "services/bridge/Purchase.h"

// Event name, callback name, argument types.
#define KM_BRIDGE_EVENTS(X)                                                                                  \
    X(NetworkInitialized, triggerNetworkInitialized)                                                         \
    X(AdImpression, triggerAdImpression, std::string, std::string, std::string)                              \
    X(AdRevenue, triggerAdRevenue, std::string, std::string, std::string, std::string, std::string, double)  \
    X(BannerLoaded, triggerBannerLoaded, std::string, std::string, int32_t, int32_t)                         \
    X(BannerFailedToLoad, triggerBannerFailedToLoad, std::string, std::string, std::string)                  \
    X(BannerOpened, triggerBannerOpened, std::string, std::string)                                           \
    X(BannerClicked, triggerBannerClicked, std::string, std::string)                                         \
    X(BannerClosed, triggerBannerClosed, std::string, std::string)                                           \
    X(InterstitialAdLoaded, triggerInterstitialAdLoaded, std::string, std::string)                           \
    X(InterstitialAdFailedToLoad, triggerInterstitialAdFailedToLoad, std::string, std::string, std::string)  \
    X(InterstitialAdShowed, triggerInterstitialAdShowed, std::string, std::string)                           \
    X(InterstitialAdFailedToShow, triggerInterstitialAdFailedToShow, std::string, std::string, std::string)  \
    X(InterstitialAdClicked, triggerInterstitialAdClicked, std::string, std::string)                         \
    X(InterstitialAdDismissed, triggerInterstitialAdDismissed, std::string, std::string)                     \
    X(RewardedAdLoaded, triggerRewardedAdLoaded, std::string, std::string)                                   \
    X(RewardedAdFailedToLoad, triggerRewardedAdFailedToLoad, std::string, std::string, std::string)          \
    X(RewardedAdShowed, triggerRewardedAdShowed, std::string, std::string)                                   \
    X(RewardedAdFailedToShow, triggerRewardedAdFailedToShow, std::string, std::string, std::string)          \
    X(RewardedAdClicked, triggerRewardedAdClicked, std::string, std::string)                                 \
    X(RewardedAdDismissed, triggerRewardedAdDismissed, std::string, std::string)                             \
    X(RewardedAdEarnedReward, triggerRewardedAdEarnedReward, std::string, std::string, std::string, int32_t) \
    X(RewardedInterstitialAdLoaded, triggerRewardedInterstitialAdLoaded, std::string, std::string)           \
    X(RewardedInterstitialAdFailedToLoad, triggerRewardedInterstitialAdFailedToLoad, std::string,            \
      std::string, std::string)                                                                              \
    X(RewardedInterstitialAdShowed, triggerRewardedInterstitialAdShowed, std::string, std::string)           \
    X(RewardedInterstitialAdFailedToShow, triggerRewardedInterstitialAdFailedToShow, std::string,            \
      std::string, std::string)                                                                              \
    X(RewardedInterstitialAdClicked, triggerRewardedInterstitialAdClicked, std::string, std::string)         \
    X(RewardedInterstitialAdDismissed, triggerRewardedInterstitialAdDismissed, std::string, std::string)     \
    X(RewardedInterstitialAdEarnedReward, triggerRewardedInterstitialAdEarnedReward, std::string,            \
      std::string, std::string, int32_t)                                                                     \
    X(OpenAdLoaded, triggerOpenAdLoaded, std::string, std::string)                                           \
    X(OpenAdFailedToLoad, triggerOpenAdFailedToLoad, std::string, std::string, std::string)                  \
    X(OpenAdShowed, triggerOpenAdShowed, std::string, std::string)                                           \
    X(OpenAdFailedToShow, triggerOpenAdFailedToShow, std::string, std::string, std::string)                  \
    X(OpenAdClicked, triggerOpenAdClicked, std::string, std::string)                                         \
    X(OpenAdDismissed, triggerOpenAdDismissed, std::string, std::string)                                     \
    X(ProductDetailsListResponse, onProductDetailsListResponse, std::vector<ProductDetails>)                 \
    X(PurchasesUpdated, onPurchasesUpdated, std::vector<Purchase>)                                           \
    X(PurchaseCompleted, onPurchaseCompleted, Purchase)                                                      \
    X(PurchaseErrorOccurred, onPurchaseErrorOccurred, int32_t)                                               \
    X(RemoteConfigFetched, triggerRemoteConfigFetched, std::string)                                          \
    X(UserIdAvailable, triggerUserIdAvailable, std::string)

class EventAgent {
public:
#define KM_BRIDGE_DECLARE(Name, Callback, ...)                  \
    static BridgeEvent<__VA_ARGS__>& on##Name();                \
    template <class... T>                                       \
    static void Trigger##Name(T&&... args) {                    \
        Raise(on##Name(), #Callback, std::forward<T>(args)...); \
    }
    KM_BRIDGE_EVENTS(KM_BRIDGE_DECLARE)
#undef KM_BRIDGE_DECLARE

    using S = std::string;
    static BridgeEvent<S, S, S, S, S, S, S>& onMediaSourceTracked();
    // At once, on the calling thread.
    static void TriggerMediaSourceTracked(const S& mediaSource, const S& campaignId, const S& campaignName,
                                          const S& adGroupId, const S& adGroupName, const S& creativeId,
                                          const S& creativeName);

    // The text of one argument on the trace line.
    static std::string TraceText(const std::string& v) {
        return v.empty() ? "-" : v;
    }
    static std::string TraceText(int32_t v) {
        return std::to_string(v);
    }
    static std::string TraceText(double v);
    static std::string TraceText(const Purchase& p);
    static std::string TraceText(const std::vector<Purchase>& list);
    static std::string TraceText(const std::vector<ProductDetails>& list);

private:
    static void TraceRun(const char* callback, const std::string& details);
    static void Queue(std::function<void()> action) {
        Daemon::Invoke(std::move(action));
    }
    static const std::function<void()>& NetworkInitializedAction();

    template <class... A>
    static void Raise(BridgeEvent<A...>& event, const char* callback, std::type_identity_t<A>... args) {
        if constexpr (sizeof...(A) == 0) {
            Queue(NetworkInitializedAction());
        } else {
            Queue([&event, callback, ... a = std::move(args)] {
                std::string details;
                ((details += (details.empty() ? "" : " ") + TraceText(a)), ...);
                TraceRun(callback, details);
                event.Invoke(a...);
            });
        }
    }
};
