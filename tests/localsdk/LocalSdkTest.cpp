// The game's bridge over the local SDK: the callbacks of each fill policy for both full-screen ad
// kinds and their order, a show while not ready, the held game clock and the application pause
// from a show call to its last callback, billing answers and their kept purchases, uploads and
// the analytics journal.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/jbridge/JClasses.h"
#include "engine/jbridge/JObject.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Paths.h"
#include "engine/time/Time.h"
#include "localsdk/LocalSdk.h"
#include "services/bridge/EventAgent.h"
#include "services/bridge/Invoker.h"
#include "services/bridge/RaveltProxy.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using localsdk::Fill;

// Drives the bridge against the local SDK frame by frame and judges it mainly by the trace lines
// the SDK writes. Start sends those lines into two lists, installs the SDK and initialises the
// proxy; a test then calls RaveltProxy or Invoker, steps frames and compares what Take returns, or
// what its own event handlers caught. A test that needs a second start calls ResetAll first, which
// leaves the SDK's files on disk, so kept purchases survive it.
class LocalSdkTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before any Start, so a test can ask for the SDK's paths and put a file there for the
        // start to find.
        Paths::SetPersistent(TempDir());
    }
    // Tracing goes on before Install and Init, or the "initRavelt" line that Init causes would be
    // missed. Install comes before Init because that call needs an SDK to answer it.
    void Start(localsdk::Settings s = {}) {
        Paths::SetPersistent(TempDir());
        Trace::Enable([this](std::string_view line) {
            const std::string text(line);
            // A trace line is a first word, a space, the kind, a space and the text. For "f12 sdk
            // initRavelt" the space is at 3, "sdk " is compared at 4 and the text is taken from 8.
            const size_t kind = text.find(' ');
            if (text.compare(kind + 1, 4, "sdk ") == 0) sdk_.push_back(text.substr(kind + 5));
            if (text.compare(kind + 1, 10, "analytics ") == 0) analytics_.push_back(text.substr(kind + 11));
        });
        localsdk::LocalSdk::Install(s);
        RaveltProxy::Init();
    }
    // The callbacks run since the last call, without their frames.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        // Callback lines start with "trigger" or "on". Lines for calls into the SDK, such as
        // "initRavelt", are dropped here and cleared with the rest, so a test that wants them must
        // read the list directly.
        for (const std::string& l : sdk_)
            if (l.rfind("trigger", 0) == 0 || l.rfind("on", 0) == 0) out.push_back(l);
        sdk_.clear();
        return out;
    }
    // A frame is 1/60 s of the engine's clock, so 60 frames make a second and the SDK's delays can
    // be counted in frames.
    static void Frames(int n) { FrameLoop::Step(n); }

    // The text after "sdk " of each traced line, calls and callbacks mixed in the order they came;
    // Take empties it.
    std::vector<std::string> sdk_;
    // The text after "analytics " of each traced line. Take leaves it alone, so it grows for the
    // whole test.
    std::vector<std::string> analytics_;
};

TEST_F(LocalSdkTest, StartInitialisesOnceAfterItsDelayAndNeverWhenOff) {
    Start();
    EXPECT_EQ(sdk_, (std::vector<std::string>{"initRavelt"}));
    // The start delay is about half a second: 29 frames must be too few, and the callback must
    // come within the next two.
    Frames(29);
    EXPECT_TRUE(Take().empty());
    Frames(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"triggerNetworkInitialized"}));
    Frames(120);
    EXPECT_TRUE(Take().empty());

    ResetAll();
    localsdk::Settings off;
    off.init = false;
    Start(off);
    // Enabling the ad would normally start a load. With init off, four seconds bring no load
    // callback, neither a success nor a failure.
    RaveltProxy::SetRewardedAdEnable();
    Frames(240);
    EXPECT_TRUE(Take().empty()) << "never initialised, nothing loads";
    // A show still gets its answer without an initialised network, so a game waiting on the
    // callback is not left hanging.
    RaveltProxy::ShowRewardedAd();
    Frames(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"triggerRewardedAdFailedToShow local rewarded not ready"}));
}

TEST_F(LocalSdkTest, EachPolicyGivesItsCallbacksInOrderForBothAdKinds) {
    struct Case {
        bool rewarded;
        Fill fill;
        bool showEarly;                      // before the unit loaded
        std::vector<std::string> callbacks;  // from the show call on, over 4 s
    };
    // A show that started or failed to show is followed by a fresh load. With NoFill the show is
    // refused at once and loading is tried again and again, failing four times within the 240
    // frames. CloseEarly differs from Fill only by the missing reward, so for interstitials the
    // two lists are the same.
    const std::vector<Case> cases = {
        {true,
         Fill::Fill,
         false,
         {"triggerRewardedAdShowed local rewarded", "triggerRewardedAdEarnedReward local rewarded coin 1",
          "triggerRewardedAdDismissed local rewarded", "triggerRewardedAdLoaded local rewarded"}},
        {true,
         Fill::CloseEarly,
         false,
         {"triggerRewardedAdShowed local rewarded", "triggerRewardedAdDismissed local rewarded",
          "triggerRewardedAdLoaded local rewarded"}},
        {true,
         Fill::FailShow,
         false,
         {"triggerRewardedAdShowed local rewarded",
          "triggerRewardedAdFailedToShow local rewarded failed to show",
          "triggerRewardedAdLoaded local rewarded"}},
        {true,
         Fill::NoFill,
         false,
         {"triggerRewardedAdFailedToShow local rewarded not ready",
          "triggerRewardedAdFailedToLoad local rewarded no fill",
          "triggerRewardedAdFailedToLoad local rewarded no fill",
          "triggerRewardedAdFailedToLoad local rewarded no fill",
          "triggerRewardedAdFailedToLoad local rewarded no fill"}},
        {true,
         Fill::Fill,
         true,
         {"triggerRewardedAdFailedToShow local rewarded not ready",
          "triggerRewardedAdLoaded local rewarded"}},
        {false,
         Fill::Fill,
         false,
         {"triggerInterstitialAdShowed local interstitial",
          "triggerInterstitialAdDismissed local interstitial",
          "triggerInterstitialAdLoaded local interstitial"}},
        {false,
         Fill::CloseEarly,
         false,
         {"triggerInterstitialAdShowed local interstitial",
          "triggerInterstitialAdDismissed local interstitial",
          "triggerInterstitialAdLoaded local interstitial"}},
        {false,
         Fill::FailShow,
         false,
         {"triggerInterstitialAdShowed local interstitial",
          "triggerInterstitialAdFailedToShow local interstitial failed to show",
          "triggerInterstitialAdLoaded local interstitial"}},
        {false,
         Fill::NoFill,
         false,
         {"triggerInterstitialAdFailedToShow local interstitial not ready",
          "triggerInterstitialAdFailedToLoad local interstitial no fill",
          "triggerInterstitialAdFailedToLoad local interstitial no fill",
          "triggerInterstitialAdFailedToLoad local interstitial no fill",
          "triggerInterstitialAdFailedToLoad local interstitial no fill"}},
        {false,
         Fill::Fill,
         true,
         {"triggerInterstitialAdFailedToShow local interstitial not ready",
          "triggerInterstitialAdLoaded local interstitial"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rewarded ? "rewarded " : "interstitial ") + std::to_string(int(c.fill)) +
                     (c.showEarly ? " early" : ""));
        ResetAll();
        localsdk::Settings s;
        // Both kinds get the same one-entry list, so the policy holds for every show and load of
        // the case.
        s.fillRewarded = s.fillInterstitial = {c.fill};
        Start(s);
        c.rewarded ? RaveltProxy::SetRewardedAdEnable() : RaveltProxy::SetInterstitialAdEnable();
        // 100 frames cover the start delay and the first load; after 60 the network is up but the
        // unit is still loading, which gives the early show its "not ready".
        Frames(c.showEarly ? 60 : 100);
        // Throws away the start and load callbacks so far, so the expected lists begin at the show
        // call.
        Take();
        c.rewarded ? RaveltProxy::ShowRewardedAd() : RaveltProxy::ShowInterstitialAd();
        Frames(240);
        EXPECT_EQ(Take(), c.callbacks);
    }
}

TEST_F(LocalSdkTest, APolicyListIsUsedInTurnOnePerShow) {
    localsdk::Settings s;
    std::string why;
    ASSERT_TRUE(localsdk::ApplyOption("fill.rewarded=close-early,fill", s, why)) << why;
    Start(s);
    // Runs on across the shows and is never reset, so each entry of perShow is a total: closed
    // early gives 0, rewarded gives 1, closed early again stays at 1.
    int rewards = 0;
    EventAgent::onRewardedAdEarnedReward().Add(
        [&rewards](const std::string&, const std::string&, const std::string&, int32_t) { ++rewards; });
    RaveltProxy::SetRewardedAdEnable();
    std::vector<int> perShow;
    // The third show is one more than the list has entries, which proves that the list starts over
    // instead of staying on its last policy.
    for (int show = 0; show < 3; ++show) {
        // Long enough for the start and first load, and on later rounds for the reload after the
        // last show.
        Frames(100);
        ASSERT_TRUE(RaveltProxy::IsRewardedAdReady()) << "show " << show;
        RaveltProxy::ShowRewardedAd();
        Frames(200);
        perShow.push_back(rewards);
    }
    EXPECT_EQ(perShow, (std::vector<int>{0, 1, 1})) << "closed early, rewarded, then closed early again";
}

TEST_F(LocalSdkTest, GameTimeHoldsFromTheShowCallToItsLastCallbackWhileRealTimeMoves) {
    std::vector<std::string> pauses;
    FrameLoop::ApplicationPause().Add([&pauses](bool paused) {
        pauses.push_back((paused ? "pause f" : "resume f") + std::to_string(Time::FrameCount()));
    });
    double lastHeld = -1;
    // Stays 0 if the dismissal never comes; the ASSERT_GT below then stops the test before the
    // held time is compared.
    int64_t dismissedFrame = 0;
    Start();
    EventAgent::onRewardedAdDismissed().Add([&](const std::string&, const std::string&) {
        dismissedFrame = Time::FrameCount();
        // Read inside the callback, while the clock must still be held; reading it after the
        // frames would already include time that passed since the resume.
        lastHeld = Time::GameTime();
    });
    RaveltProxy::SetRewardedAdEnable();
    Frames(100);
    const double shownAt = Time::GameTime();
    const double realAt = Time::RealTime();
    RaveltProxy::ShowRewardedAd();
    Frames(200);
    ASSERT_GT(dismissedFrame, 0);
    EXPECT_DOUBLE_EQ(lastHeld, shownAt) << "no game time passed up to the last callback";
    EXPECT_GT(Time::GameTime(), shownAt) << "and it moves again after";
    // Real time takes no notice of the hold: 200 frames at 60 a second are 3.33 s, shown or not.
    EXPECT_NEAR(Time::RealTime() - realAt, 200.0 / 60.0, 1e-9);
    // The pause carries frame 100, the count reached before the show call, so it does not wait for
    // a later frame. The resume falls in the very frame of the dismissal.
    EXPECT_EQ(pauses, (std::vector<std::string>{"pause f100", "resume f" + std::to_string(dismissedFrame)}));

    ResetAll();
    localsdk::Settings free;
    free.holdGameClock = false;
    Start(free);
    RaveltProxy::SetRewardedAdEnable();
    Frames(100);
    const double before = Time::GameTime();
    RaveltProxy::ShowRewardedAd();
    Frames(10);
    EXPECT_GT(Time::GameTime(), before) << "the test setting turns the hold off";
}

TEST_F(LocalSdkTest, AShowCanBeAnsweredByHand) {
    localsdk::Settings s;
    s.answerShowsByHand = true;
    Start(s);
    RaveltProxy::SetRewardedAdEnable();
    Frames(100);
    Take();
    RaveltProxy::ShowRewardedAd();
    // Ten seconds pass with the ad still up, so no timer ends a show that waits for its answer.
    Frames(600);
    EXPECT_EQ(Take(), (std::vector<std::string>{"triggerRewardedAdShowed local rewarded"}));
    localsdk::LocalSdk::AnswerShow(localsdk::AdKind::Rewarded, Fill::CloseEarly);
    // Three frames are enough for the dismissal but too few for the reload, so no Loaded callback
    // joins the list.
    Frames(3);
    EXPECT_EQ(Take(), (std::vector<std::string>{"triggerRewardedAdDismissed local rewarded"}));
}

TEST_F(LocalSdkTest, BillingAnswersByItsSettingAndKeepsWhatWasBought) {
    struct Case {
        localsdk::PurchaseAnswer answer;
        const char* product;
        std::vector<std::string> callbacks;  // the first word of each
    };
    // Each error code follows from the answer: 1 for Cancel, 4 for Unavailable, 7 for Owned. The
    // last case asks for a product that gets 4 even though the setting says Ok.
    const std::vector<Case> cases = {
        {localsdk::PurchaseAnswer::Ok,
         "com.tarvo.kq2.weapon1",
         {"onPurchasesUpdated", "onPurchaseCompleted"}},
        {localsdk::PurchaseAnswer::Pending,
         "com.tarvo.kq2.weapon2",
         {"onPurchasesUpdated", "onPurchaseCompleted"}},
        {localsdk::PurchaseAnswer::Cancel, "com.tarvo.kq2.weapon1", {"onPurchaseErrorOccurred 1"}},
        {localsdk::PurchaseAnswer::Unavailable, "com.tarvo.kq2.weapon1", {"onPurchaseErrorOccurred 4"}},
        {localsdk::PurchaseAnswer::Owned, "com.tarvo.kq2.weapon3", {"onPurchaseErrorOccurred 7"}},
        {localsdk::PurchaseAnswer::Ok, "com.tarvo.kq2.weapon9", {"onPurchaseErrorOccurred 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        ResetAll();
        // Purchases outlive ResetAll, so without this the weapon1 bought in the first case would
        // still be owned in the Cancel case. It must run before Start, which reads the file.
        std::filesystem::remove_all(TempDir() / "localsdk");
        localsdk::Settings s;
        s.purchase = c.answer;
        s.init = false;
        Start(s);
        std::vector<Purchase> completed;
        EventAgent::onPurchaseCompleted().Add([&completed](const Purchase& p) { completed.push_back(p); });
        RaveltProxy::LaunchBilling(c.product);
        Frames(4);
        std::vector<std::string> firsts;
        // Errors keep the whole line because the code is what is checked. Other callbacks are cut
        // at the first space, since their data holds values that change from run to run, such as
        // the time.
        for (const std::string& l : Take())
            firsts.push_back(l.rfind("onPurchaseErrorOccurred", 0) == 0 ? l : l.substr(0, l.find(' ')));
        EXPECT_EQ(firsts, c.callbacks);
        // Only the bought and pending cases have two callbacks. A pending purchase arrives through
        // the same two, and only its state tells it from a paid one.
        if (c.callbacks.size() == 2) {
            ASSERT_EQ(completed.size(), 1u);
            EXPECT_EQ(completed[0].productIds, (std::vector<std::string>{c.product}));
            EXPECT_EQ(completed[0].purchaseState, c.answer == localsdk::PurchaseAnswer::Pending
                                                      ? PurchaseStateCode::PENDING
                                                      : PurchaseStateCode::PURCHASED);
            // 2^32 is about 4.29e9. Today's time in seconds is about 1.7e9 and would fail, while
            // in milliseconds it is about 1.7e12 and passes.
            EXPECT_GT(completed[0].purchaseTime, int64_t{1} << 32) << "milliseconds";
            EXPECT_TRUE(completed[0].token && !completed[0].token->empty());
        }
    }

    // A bought product is owned from then on, and delivered again after a start.
    ResetAll();
    std::filesystem::remove_all(TempDir() / "localsdk");
    localsdk::Settings s;
    s.init = false;
    Start(s);
    RaveltProxy::LaunchBilling("com.tarvo.kq2.weapon2");
    Frames(4);
    Take();
    RaveltProxy::LaunchBilling("com.tarvo.kq2.weapon2");
    Frames(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"onPurchaseErrorOccurred 7"}));
    // The folder is kept this time, so the next start finds the purchase made above.
    ResetAll();
    std::vector<Purchase> again;
    Start(s);
    // Adding the handler after Start is early enough, because the kept purchases are delivered in
    // the frames that follow and not inside Start.
    EventAgent::onPurchasesUpdated().Add([&again](const std::vector<Purchase>& list) { again = list; });
    Frames(3);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].productIds, (std::vector<std::string>{"com.tarvo.kq2.weapon2"}));
}

TEST_F(LocalSdkTest, ADamagedPurchaseFileIsMovedAsideWithOneLine) {
    const auto file = localsdk::LocalSdk::PurchasesFile();
    std::filesystem::create_directories(file.parent_path());
    // Valid JSON whose product id is a number, so it is the record that gets refused and not the
    // syntax. It has to be in place before Start, when the file is read.
    std::ofstream(file) << R"({"items": [{"productId": 3}]})";
    Start();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".bad"));
    EXPECT_EQ(CountLog("purchases.json", LogLevel::Error), 1);
}

TEST_F(LocalSdkTest, UploadsStayInsideThePersistentFolder) {
    Start();
    const auto uploads = localsdk::LocalSdk::UploadsFolder();
    RaveltProxy::UploadFile("note.txt", std::vector<uint8_t>{'a', 'b', 'c'});
    // Read back with no frame stepped, so the upload must be finished when the call returns.
    std::ifstream in(uploads / "note.txt");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "abc");
    // A step up, a subfolder, the parent itself and no name at all: only a plain file name is
    // taken. Clearing the log each time ties the one "refused" line to its own name.
    for (const char* bad : {"../escape.txt", "a/b.txt", "..", ""}) {
        SCOPED_TRACE(bad);
        ClearLog();
        RaveltProxy::UploadFile(bad, std::vector<uint8_t>{'x'});
        EXPECT_EQ(CountLog("refused"), 1);
    }
    EXPECT_FALSE(std::filesystem::exists(Paths::Persistent() / "localsdk" / "escape.txt"));

    std::ofstream(Paths::Persistent() / "mine.txt") << "mine";
    // Without bytes the argument is the path of a file to copy, and the copy keeps only its last
    // part, "mine.txt".
    RaveltProxy::UploadFile((Paths::Persistent() / "mine.txt").string());
    EXPECT_TRUE(std::filesystem::exists(uploads / "mine.txt"));
    const auto outside = TempDir().parent_path() / "outside-upload.txt";
    // The second path begins with the persistent folder's own text but leads out of it through
    // "..", so comparing prefixes alone would let it pass.
    for (const std::string& bad : {outside.string(), (Paths::Persistent() / ".." / "x.txt").string()}) {
        SCOPED_TRACE(bad);
        ClearLog();
        RaveltProxy::UploadFile(bad);
        EXPECT_EQ(CountLog("refused"), 1);
    }
}

TEST_F(LocalSdkTest, AnalyticsCallsAreJournalledAndTraced) {
    Start();
    RaveltProxy::LogABTesting("8");
    RaveltProxy::LogEvent("lvl_3_enter",
                          std::vector<std::pair<std::string, std::string>>{{"groupID", "8"}, {"a", "b"}});
    RaveltProxy::LogLevel(4);
    // An event is traced under its own name with no method word, while the other two calls start
    // with theirs.
    EXPECT_EQ(analytics_,
              (std::vector<std::string>{"logABTesting 8", "lvl_3_enter groupID=8 a=b", "logLevel 4"}));
    // The journal is read while the SDK is still installed, so each line must have reached the
    // file by the time its call returned.
    std::ifstream in(localsdk::LocalSdk::JournalFile());
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    ASSERT_EQ(lines.size(), 3u);
    // No frame has run, hence frame 0 and time 0.0. Arguments keep their type, "8" as text here
    // and 4 as a number in the last line, and an event's parameters keep the order they were given
    // in.
    EXPECT_EQ(lines[0], R"({"frame":0,"time":0.0,"method":"logABTesting","args":["8"]})");
    EXPECT_EQ(
        lines[1],
        R"({"frame":0,"time":0.0,"method":"logEvent","name":"lvl_3_enter","params":{"groupID":"8","a":"b"}})");
    EXPECT_EQ(lines[2], R"({"frame":0,"time":0.0,"method":"logLevel","args":[4]})");
}

TEST_F(LocalSdkTest, FreeRunningCallbacksArriveWithoutTheFramesWaiting) {
    localsdk::Settings s;
    s.lockstep = false;
    s.initDelay = 0;
    s.loadDelay = 0.01;
    Start(s);
    RaveltProxy::SetRewardedAdEnable();
    std::atomic<bool> loaded{false};
    EventAgent::onRewardedAdLoaded().Add(
        [&loaded](const std::string&, const std::string&) { loaded = true; });
    // The wait is bounded by real time, not by a number of frames, so a callback that never comes
    // fails the check below instead of hanging the run.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!loaded && std::chrono::steady_clock::now() < until) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(loaded);
}

TEST_F(LocalSdkTest, AnUninstalledSdkAnswersNothing) {
    Start();
    RaveltProxy::SetRewardedAdEnable();
    Frames(100);
    // The ad has to be ready first, or the false answer after Uninstall would prove nothing.
    ASSERT_TRUE(RaveltProxy::IsRewardedAdReady());
    localsdk::LocalSdk::Uninstall();
    ClearLog();
    EXPECT_FALSE(RaveltProxy::IsRewardedAdReady());
    RaveltProxy::ShowRewardedAd();
    EXPECT_EQ(Invoker::getMainActivity(), nullptr);
    // Calls with no SDK behind them fall back to false, nothing or null and leave error lines
    // naming the class, rather than crash.
    EXPECT_EQ(CountLog("com.ravelt.InvokerKt", LogLevel::Error), 2);
    // Nothing is checked after this; the frames only have to run through with the SDK gone.
    Frames(200);
}

TEST_F(LocalSdkTest, DeviceFactsReachTheGameButNeitherTraceNorLog) {
    localsdk::Settings s;
    s.device = "kestrel-phone";
    s.androidId = "0123456789abcdef";
    Start(s);
    EXPECT_EQ(Invoker::GetDevice(), "kestrel-phone");
    jni::Ref activity = Invoker::getMainActivity();
    ASSERT_NE(activity, nullptr);
    // Takes the way Android code takes to the id: the activity's content resolver, passed to the
    // static getString of Settings.Secure.
    jni::Ref resolver = jni::AsObject(activity->Call("getContentResolver"));
    const jni::Value args[] = {resolver, std::string("android_id")};
    EXPECT_EQ(jni::AsText(jni::Classes::CallStatic("android.provider.Settings$Secure", "getString", args)),
              "0123456789abcdef");
    jni::Ref vibrator =
        jni::AsObject(activity->Call("getSystemService", std::vector<jni::Value>{std::string("vibrator")}));
    ASSERT_NE(vibrator, nullptr);
    // Android's vibrate takes a long of milliseconds, hence the int64_t. The SDK records each
    // length, which is how the test can see it.
    vibrator->Call("vibrate", std::vector<jni::Value>{int64_t{40}});
    EXPECT_EQ(localsdk::LocalSdk::Vibrations(), (std::vector<int64_t>{40}));
    // The game has read both values by now, so a leak on the way would show. The log is searched
    // for the Android id and the SDK's trace for the device name.
    for (const LogLine& l : LogLines())
        EXPECT_EQ(l.text.find("0123456789abcdef"), std::string::npos);
    for (const std::string& l : sdk_)
        EXPECT_EQ(l.find("kestrel-phone"), std::string::npos);
}

}  // namespace
}  // namespace km::test
