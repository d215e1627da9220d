#pragma once
// The local SDK: our own platform SDK for headless runs and tests, answering every call of the
// game's bridge ("com.ravelt.InvokerKt") over the Java call bridge and calling back through the
// proxy the game hands to "initRavelt", from a thread of its own (SdkThread.h). Its values are
// settings (SdkSettings.h). It also defines what the game reads of the device:
// "com.kestrelmark.engine.PlayerActivity".currentActivity (an activity with the field
// "playerView", the secure setting "android_id" through its content resolver and
// "android.provider.Settings$Secure".getString, and a "vibrator" service that records
// vibrate(ms), unless the setting withholds it), "android.os.Build".DEVICE and
// "com.ravelt.toolkit.Reflection".getFieldValue.
//
// What it does:
// - "initRavelt" keeps the proxy; triggerNetworkInitialized follows once, initDelay later
//   (never with init off). Owned purchases from an earlier run are delivered again then, as
//   onPurchasesUpdated.
// - Ad units (banner, interstitial, rewarded, rewarded interstitial, open ad; network "local",
//   placement the unit's kind): enabling starts a load (before initialisation: once
//   initialised); loadDelay later ...Loaded (the banner triggerBannerLoaded(local, banner, 320,
//   50)), or under nofill ...FailedToLoad(..., "no fill") and a new load. A show when ready
//   raises ...Showed, then viewTime later the end: a rewarded unit ...EarnedReward("coin", 1)
//   then ...Dismissed, only ...Dismissed under close-early, an interstitial ...Dismissed; under
//   fail-show both end in ...FailedToShow(..., "failed to show") instead. A show
//   when not ready raises ...FailedToShow(..., "not ready"). After a show the unit loads again.
//   From a full-screen show call to the end of the frame whose dispatch runs its last callback
//   the application is paused (FrameLoop::RaisePause) and the game clock held, as a phone
//   does; the SDK counts its callbacks against the dispatcher's pace of one per frame. The
//   banner keeps a visible flag; the medium rectangle too, silently.
// - Analytics (logABTesting, logMission*, logLevel, logEvent, logEventWithTypes): one JSON line
//   each appended to "localsdk/analytics.jsonl" in the persistent folder ({"frame", "time",
//   "method", then "name" and "params" in put order for events, "args" for the rest), and an
//   `analytics <name> key=value ...` (events) or `analytics <method> <args>` trace line.
// - Billing: "launchBilling" of "com.tarvo.kq2.weapon1" to "weapon3" answers by the purchase
//   setting: onPurchasesUpdated {"items": [p]} and onPurchaseCompleted p (raw state 0, or 4
//   for pending; a random order id and token, purchaseTime in milliseconds), or
//   onPurchaseErrorOccurred 1 (cancel), 4 (unavailable, or an unknown product) or 7 (owned, or
//   a product already owned). Completed purchases are kept in "localsdk/purchases.json".
// - "uploadFile" by path copies a file under the persistent folder (only there) to
//   "localsdk/uploads/"; the bytes form writes "localsdk/uploads/<name>" for a plain name (no
//   separator, not "." or ".."). A refused upload is one log line.
// - "debugAds" and "testAndroidCallOrvex" log a line; privacy answers false; the other calls
//   answer nothing.
// Every call but the readiness and visibility queries and the analytics calls writes a
// `sdk <method> <text and number arguments>` trace line; device facts reach neither trace nor
// log.
//
// Tokens and order ids come from the SDK's own random source, seeded by the settings.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "localsdk/SdkSettings.h"

namespace localsdk {

enum class AdKind { Banner, Interstitial, Rewarded, RewardedInterstitial, OpenAd };

class LocalSdk {
public:
    // Defines the classes on the bridge and starts the thread and the per-frame work (replacing
    // an SDK installed before). Main thread; the reset ("localsdk", Game layer) uninstalls it.
    static void Install(const Settings& settings);
    static void Uninstall();
    static bool Installed();

    // With answerShowsByHand: ends the show of that unit now, as `outcome` says.
    static void AnswerShow(AdKind kind, Fill outcome);
    // The durations of vibrate(ms), in order.
    static std::vector<int64_t> Vibrations();
    static std::filesystem::path JournalFile();
    static std::filesystem::path PurchasesFile();
    static std::filesystem::path UploadsFolder();
};

}  // namespace localsdk
