/*
 * Turns calls that arrive as a method name and a list of loose values into typed EventAgent
 * raises. Make builds a proxy whose calls go to Dispatch; Dispatch looks the name up in the table
 * from Callbacks and runs the entry on the calling thread. Entries read their arguments by
 * position through T and I, which put a default in place of a missing one. The billing entries
 * check their text with IsJsonObject and then parse it into records, raising only if both steps
 * succeed.
 */
#include "services/bridge/AppProxy.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/jbridge/JProxy.h"
#include "engine/json/JsonText.h"
#include "services/bridge/EventAgent.h"
#include "services/bridge/Invoker.h"
#include "services/bridge/JsonArray.h"

using km::jni::AsDouble;
using km::jni::AsInt;
using km::jni::AsText;
using km::jni::Value;
using Args = std::span<const Value>;

namespace {

// A position past the end gives an empty string, so triggerAdImpression called with two values
// still raises its event, with "" as the third.
std::string T(Args a, size_t i) {
    return i < a.size() ? AsText(a[i]) : std::string();
}
// The integer counterpart of T: a missing value reads as 0, which an event handler cannot tell
// from a real 0.
int32_t I(Args a, size_t i) {
    return i < a.size() ? AsInt(a[i]) : 0;
}

// The billing text as a JSON object, or one log line naming the callback.
bool IsJsonObject(std::string_view callback, const std::string& text) {
    // Two ways to fail share one log line: text that does not parse reports the parser's reason
    // from `why`, while valid JSON of another kind, such as "[]", reports "another JSON value".
    std::string why;
    auto value = km::json::ParseText<km::json::Json>(text, why);
    if (value && value->is_object()) return true;
    km::Log::Warningf("AppProxy.{}: not a JSON object ({})", callback, value ? "another JSON value" : why);
    return false;
}

using Callback = std::function<void(Args)>;

// The keys are the SDK's method names and must match them letter for letter, since Dispatch finds
// entries by exact name. The argument positions in each entry must likewise follow the order of
// the event's types in KM_BRIDGE_EVENTS.
const std::map<std::string, Callback, std::less<>>& Callbacks() {
    using E = EventAgent;
    // Built once on the first call, which C++ guards against several threads arriving together,
    // and constant afterwards, so lookups need no lock. The transparent std::less<> lets Dispatch
    // search with a string_view without building a string.
    static const std::map<std::string, Callback, std::less<>> table = {
        {"triggerNetworkInitialized", [](Args) { E::TriggerNetworkInitialized(); }},
        {"triggerAdImpression", [](Args a) { E::TriggerAdImpression(T(a, 0), T(a, 1), T(a, 2)); }},
        {"triggerAdRevenue",
         [](Args a) {
             E::TriggerAdRevenue(T(a, 0), T(a, 1), T(a, 2), T(a, 3), T(a, 4),
                                 a.size() > 5 ? AsDouble(a[5]) : 0.0);
         }},
        {"triggerBannerLoaded", [](Args a) { E::TriggerBannerLoaded(T(a, 0), T(a, 1), I(a, 2), I(a, 3)); }},
        {"triggerBannerFailedToLoad",
         [](Args a) { E::TriggerBannerFailedToLoad(T(a, 0), T(a, 1), T(a, 2)); }},
        {"triggerBannerOpened", [](Args a) { E::TriggerBannerOpened(T(a, 0), T(a, 1)); }},
        {"triggerBannerClicked", [](Args a) { E::TriggerBannerClicked(T(a, 0), T(a, 1)); }},
        {"triggerBannerClosed", [](Args a) { E::TriggerBannerClosed(T(a, 0), T(a, 1)); }},
        {"triggerInterstitialAdLoaded", [](Args a) { E::TriggerInterstitialAdLoaded(T(a, 0), T(a, 1)); }},
        {"triggerInterstitialAdFailedToLoad",
         [](Args a) { E::TriggerInterstitialAdFailedToLoad(T(a, 0), T(a, 1), T(a, 2)); }},
        {"triggerInterstitialAdShowed", [](Args a) { E::TriggerInterstitialAdShowed(T(a, 0), T(a, 1)); }},
        {"triggerInterstitialAdFailedToShow",
         [](Args a) { E::TriggerInterstitialAdFailedToShow(T(a, 0), T(a, 1), T(a, 2)); }},
        {"triggerInterstitialAdClicked", [](Args a) { E::TriggerInterstitialAdClicked(T(a, 0), T(a, 1)); }},
        {"triggerInterstitialAdDismissed",
         [](Args a) { E::TriggerInterstitialAdDismissed(T(a, 0), T(a, 1)); }},
        {"triggerRewardedAdLoaded", [](Args a) { E::TriggerRewardedAdLoaded(T(a, 0), T(a, 1)); }},
        {"triggerRewardedAdFailedToLoad",
         [](Args a) { E::TriggerRewardedAdFailedToLoad(T(a, 0), T(a, 1), T(a, 2)); }},
        {"triggerRewardedAdShowed", [](Args a) { E::TriggerRewardedAdShowed(T(a, 0), T(a, 1)); }},
        {"triggerRewardedAdFailedToShow",
         [](Args a) { E::TriggerRewardedAdFailedToShow(T(a, 0), T(a, 1), T(a, 2)); }},
        {"triggerRewardedAdClicked", [](Args a) { E::TriggerRewardedAdClicked(T(a, 0), T(a, 1)); }},
        {"triggerRewardedAdDismissed", [](Args a) { E::TriggerRewardedAdDismissed(T(a, 0), T(a, 1)); }},
        {"triggerRewardedAdEarnedReward",
         [](Args a) { E::TriggerRewardedAdEarnedReward(T(a, 0), T(a, 1), T(a, 2), I(a, 3)); }},
        {"triggerRewardedInterstitialAdLoaded",
         [](Args a) { E::TriggerRewardedInterstitialAdLoaded(T(a, 0), T(a, 1)); }},
        {"triggerRewardedInterstitialAdFailedToLoad",
         [](Args a) { E::TriggerRewardedInterstitialAdFailedToLoad(T(a, 0), T(a, 1), T(a, 2)); }},
        {"triggerRewardedInterstitialAdShowed",
         [](Args a) { E::TriggerRewardedInterstitialAdShowed(T(a, 0), T(a, 1)); }},
        {"triggerRewardedInterstitialAdFailedToShow",
         [](Args a) { E::TriggerRewardedInterstitialAdFailedToShow(T(a, 0), T(a, 1), T(a, 2)); }},
        {"triggerRewardedInterstitialAdClicked",
         [](Args a) { E::TriggerRewardedInterstitialAdClicked(T(a, 0), T(a, 1)); }},
        {"triggerRewardedInterstitialAdDismissed",
         [](Args a) { E::TriggerRewardedInterstitialAdDismissed(T(a, 0), T(a, 1)); }},
        {"triggerRewardedInterstitialAdEarnedReward",
         [](Args a) { E::TriggerRewardedInterstitialAdEarnedReward(T(a, 0), T(a, 1), T(a, 2), I(a, 3)); }},
        {"triggerOpenAdLoaded", [](Args a) { E::TriggerOpenAdLoaded(T(a, 0), T(a, 1)); }},
        {"triggerOpenAdFailedToLoad",
         [](Args a) { E::TriggerOpenAdFailedToLoad(T(a, 0), T(a, 1), T(a, 2)); }},
        {"triggerOpenAdShowed", [](Args a) { E::TriggerOpenAdShowed(T(a, 0), T(a, 1)); }},
        {"triggerOpenAdFailedToShow",
         [](Args a) { E::TriggerOpenAdFailedToShow(T(a, 0), T(a, 1), T(a, 2)); }},
        {"triggerOpenAdClicked", [](Args a) { E::TriggerOpenAdClicked(T(a, 0), T(a, 1)); }},
        {"triggerOpenAdDismissed", [](Args a) { E::TriggerOpenAdDismissed(T(a, 0), T(a, 1)); }},
        {"onProductDetailsListResponse",
         [](Args a) {
             const std::string text = T(a, 0);
             if (!IsJsonObject("onProductDetailsListResponse", text)) return;
             // The text is parsed a second time here, into records. A result without a value
             // raises nothing and, unlike the check above, logs nothing from here; otherwise the
             // items are moved into the raise instead of copied.
             if (auto list = JsonArray<ProductDetails>::FromJson(text))
                 E::TriggerProductDetailsListResponse(std::move(list->items));
         }},
        {"onPurchasesUpdated",
         [](Args a) {
             const std::string text = T(a, 0);
             // A bare array stops here with the log line even though several purchases are
             // expected: the outermost value has to be an object.
             if (!IsJsonObject("onPurchasesUpdated", text)) return;
             if (auto list = Purchase::FromJsonArray(text)) E::TriggerPurchasesUpdated(std::move(*list));
         }},
        {"onPurchaseCompleted",
         [](Args a) {
             const std::string text = T(a, 0);
             if (!IsJsonObject("onPurchaseCompleted", text)) return;
             // One purchase rather than a list; it is moved on into the queued raise, so `p` must
             // not be read afterwards.
             if (auto p = Purchase::FromJson(text)) E::TriggerPurchaseCompleted(std::move(*p));
         }},
        {"onPurchaseErrorOccurred", [](Args a) { E::TriggerPurchaseErrorOccurred(I(a, 0)); }},
        {"triggerRemoteConfigFetched", [](Args a) { E::TriggerRemoteConfigFetched(T(a, 0)); }},
        {"triggerUserIdAvailable", [](Args a) { E::TriggerUserIdAvailable(T(a, 0)); }},
        {"triggerMediaSourceTracked",
         [](Args a) {
             // The temporary strings live until this call returns, which is long enough because
             // the handlers run inside it. A queued raise would need its own copies.
             E::TriggerMediaSourceTracked(T(a, 0), T(a, 1), T(a, 2), T(a, 3), T(a, 4), T(a, 5), T(a, 6));
         }},
    };
    return table;
}

}  // namespace

// Runs on whichever thread the SDK calls from, so an entry must not touch engine objects directly.
// The caller gets an empty value in each case, whether or not the name was known.
Value AppProxy::Dispatch(std::string_view method, Args args) {
    const auto& table = Callbacks();
    auto it = table.find(method);
    if (it == table.end()) {
        // Logs the kinds of the arguments next to the name, which helps to tell a misspelt name
        // from a callback with another signature.
        km::Log::Errorf("AppProxy: no callback {}{}", method, km::jni::KindList(args));
        return {};
    }
    // `args` only views the caller's values. The entries convert them to strings and numbers of
    // their own before returning, so a raise that runs frames later does not reach back into them.
    it->second(args);
    return {};
}

// Each call makes a separate proxy, but they all share the static Dispatch and its one table, so
// no state belongs to a single proxy.
km::jni::Ref AppProxy::Make() {
    return km::jni::NewProxy(Invoker::kProxyInterface, &AppProxy::Dispatch);
}
