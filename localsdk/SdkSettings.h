#pragma once
// The local SDK's settings, and the runner's `--sdk KEY=VALUE` that sets them:
//
//   init=on|off            off: the SDK never initialises (no ad ever loads)
//   initDelay=SECONDS      from "initRavelt" to triggerNetworkInitialized (0.5)
//   loadDelay=SECONDS      from a load's start to its answer (1)
//   viewTime=SECONDS       how long a full-screen ad is watched (2)
//   fill=POLICY[,POLICY..] fill | nofill | fail-show | close-early, for every ad unit; a list is
//                          used in turn, one per show, starting again after its last
//   fill.rewarded=...      the same for the rewarded unit only (fill.interstitial likewise)
//   device=TEXT            android.os.Build.DEVICE
//   androidId=TEXT         the secure setting "android_id" (empty)
//   vibrator=on|off        off: the activity has no "vibrator" service (on)
//   purchase=ok|pending|cancel|unavailable|owned   how "launchBilling" answers
//
// Delays run on real time.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace localsdk {

enum class Fill { Fill, NoFill, FailShow, CloseEarly };
enum class PurchaseAnswer { Ok, Pending, Cancel, Unavailable, Owned };

struct Settings {
    bool init = true;
    double initDelay = 0.5;
    double loadDelay = 1.0;
    double viewTime = 2.0;
    std::vector<Fill> fillRewarded{Fill::Fill};
    std::vector<Fill> fillInterstitial{Fill::Fill};
    std::vector<Fill> fillOther{Fill::Fill};
    std::string device = "local";
    std::string androidId;
    bool vibrator = true;
    PurchaseAnswer purchase = PurchaseAnswer::Ok;

    // Not options of the runner.
    uint64_t seed = 1;               // of the SDK's own random source (tokens, order ids)
    bool lockstep = true;            // the SDK thread in step with the frames (headless runs, tests)
    bool holdGameClock = true;       // a full-screen ad pauses the application and holds game time
    bool answerShowsByHand = false;  // a show raises only its first callback; AnswerShow ends it
    // The name of the activity's field holding the player view.
    std::string playerViewField = "playerView";
};

// Applies one "KEY=VALUE"; false with the reason (one short line) when it is wrong.
bool ApplyOption(std::string_view option, Settings& settings, std::string& error);

}  // namespace localsdk
