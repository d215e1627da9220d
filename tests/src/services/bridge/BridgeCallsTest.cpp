// The bridge's calls on the Java side: every operation reaches its Java method with its argument
// kinds in order, the queries read the Java boolean back, the maps are filled one put each and
// every Java string made for them is released; a class or method the Java side lacks is one
// error line and the default result.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/jbridge/JClasses.h"
#include "engine/jbridge/JHashMap.h"
#include "engine/jbridge/JObject.h"
#include "engine/jbridge/JString.h"
#include "services/bridge/Daemon.h"
#include "services/bridge/Invoker.h"
#include "services/bridge/RaveltProxy.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using jni::Kind;
using jni::Value;

// One recorded Java call. The arguments are kept as values, so they can be inspected after the
// call has returned.
struct Call {
    std::string method;
    std::vector<Value> args;
};

// One row of the table that drives both the fake Java side and the calls made against it. The
// number only labels failures.
struct Slot {
    int slot;
    std::function<bool()> call;  // the operation; its boolean result (false for the others)
    const char* method;          // nullptr: nothing is called
    std::vector<Kind> kinds;
    bool query;  // reads a boolean result back
};

// Short names for the argument lists below. They also serve as return kinds, as in the
// getFieldValue stub.
const Kind S = Kind::String, I = Kind::Int, F = Kind::Float, D = Kind::Double, O = Kind::Object;

// Wraps an operation without a result so that it fits Slot::call. The fixed false lets one
// comparison, result against query, serve for both sorts of row.
template <class F>
std::function<bool()> V(F f) {
    return [f] {
        f();
        return false;
    };
}

std::vector<Slot> Slots() {
    using R = RaveltProxy;
    // Query rows pass the function itself because it already returns bool; the others go through
    // V. Several rows share the name logEvent and differ only in their kinds, so the kinds must
    // match the Java overload exactly. A new bridge operation needs a row here to be registered by
    // Record and checked by the slot test.
    return {
        {0, V([] { Invoker().InitRavelt(); }), "initRavelt", {O, O, O}, false},
        {1, V(R::SetBannerEnable), "setBannerEnable", {}, false},
        {2, R::IsBannerVisible, "isBannerVisible", {}, true},
        {3, V(R::ShowBanner), "showBanner", {}, false},
        {4, V(R::HideBanner), "hideBanner", {}, false},
        {5, V(R::SetMediumRectangleEnable), "setMediumRectangleEnable", {}, false},
        {6, R::IsMediumRectangleVisible, "isMediumRectangleVisible", {}, true},
        {7, V(R::ShowMediumRectangle), "showMediumRectangle", {}, false},
        {8,
         V([] { R::ShowMediumRectangleWithAnchors(1, 2, 3, 4); }),
         "showMediumRectangleWithAnchors",
         {I, I, I, I},
         false},
        {9, V(R::HideMediumRectangle), "hideMediumRectangle", {}, false},
        {10, V(R::DestoryMediumRectangle), "destoryMediumRectangle", {}, false},
        {11, V(R::SetInterstitialAdEnable), "setInterstitialAdEnable", {}, false},
        {12, R::IsInterstitialAdReady, "isInterstitialAdReady", {}, true},
        {13, V(R::ShowInterstitialAd), "showInterstitialAd", {}, false},
        {14, V(R::SetRewardedAdEnable), "setRewardedAdEnable", {}, false},
        {15, R::IsRewardedAdReady, "isRewardedAdReady", {}, true},
        {16, V(R::ShowRewardedAd), "showRewardedAd", {}, false},
        {17, V(R::SetRewardedInterstitialAdEnable), "setRewardedInterstitialAdEnable", {}, false},
        {18, R::IsRewardedInterstitialAdReady, "isRewardedInterstitialAdReady", {}, true},
        {19, V(R::ShowRewardedInterstitialAd), "showRewardedInterstitialAd", {}, false},
        {20, V(R::SetOpenAdEnable), "setOpenAdEnable", {}, false},
        {21, R::IsOpenAdReady, "isOpenAdReady", {}, true},
        {22, V(R::ShowOpenAd), "showOpenAd", {}, false},
        {23, V(R::DebugAds), "debugAds", {O}, false},
        {24, R::IsPrivacyOptionsRequired, "isPrivacyOptionsRequired", {}, true},
        {25, V(R::ShowPrivacyOptionsForm), "showPrivacyOptionsForm", {}, false},
        {26, V([] { R::LaunchBilling("com.tarvo.kq2.weapon1"); }), "launchBilling", {S}, false},
        {27, V([] { Invoker().SetNonRewardedAdsDisabled(); }), nullptr, {}, false},
        {28, V([] { R::LogABTesting("0"); }), "logABTesting", {S}, false},
        {29, V([] { R::LogMissionBegin("12"); }), "logMissionBegin", {S}, false},
        {30, V([] { R::LogMissionCompleted("12"); }), "logMissionCompleted", {S}, false},
        {31, V([] { R::LogMissionFailed("12", "time"); }), "logMissionFailed", {S, S}, false},
        {32, V([] { R::LogLevel(7); }), "logLevel", {I}, false},
        {33, V([] { R::LogEvent("e", "p", std::string("v")); }), "logEvent", {S, S, S}, false},
        {34, V([] { R::LogEvent("e", "p", int32_t{3}); }), "logEvent", {S, S, I}, false},
        {35, V([] { R::LogEvent("e", "p", 0.5f); }), "logEvent", {S, S, F}, false},
        {36, V([] { R::LogEvent("e", "p", 0.25); }), "logEvent", {S, S, D}, false},
        {37,
         V([] {
             // A map of plain strings travels as one Java object after the event name, hence the
             // kinds S, O.
             R::LogEvent("e", std::vector<std::pair<std::string, std::string>>{{"a", "1"}});
         }),
         "logEvent",
         {S, O},
         false},
        {38,
         V([] {
             // Typed values need a second map that carries the type names, hence S, O, O and a
             // separate Java method.
             R::LogEvent("e", std::vector<std::pair<std::string, EventValue>>{{"a", 1}});
         }),
         "logEventWithTypes",
         {S, O, O},
         false},
        {39, V([] { R::LogFeedback("fine"); }), "logFeedback", {S}, false},
        {40,
         V([] {
             // The bytes do not cross as an array: they are sent as text, so the expected kinds
             // are two strings.
             R::UploadFile("a.txt", std::vector<uint8_t>{'a', 'b', 'c'});
         }),
         "uploadFile",
         {S, S},
         false},
        {41, V([] { R::UploadFile("/tmp/a.txt"); }), "uploadFile", {S}, false},
        {42, V(R::TestAndroidCallOrvex), "testAndroidCallOrvex", {}, false},
    };
}

class BridgeCallsTest : public EngineTest {
protected:
    // A Java side that records every call of the invoker class; its queries answer true.
    void Record() {
        // Starting the SDK looks up the current activity and its player view, so both are put
        // where the invoker looks: a static field on the player class and a field on the activity.
        auto activity = std::make_shared<jni::Object>("Activity");
        activity->SetField(Invoker::PlayerViewField(), std::make_shared<jni::Object>("View"));
        jni::Classes::Define(Invoker::kPlayerClass).SetStatic(Invoker::kActivityField, activity);
        // Stands in for Java reflection by reading the field named in the second argument from the
        // object in the first.
        jni::Classes::Define(Invoker::kReflection)
            .Statics()
            .Add("getFieldValue", {O, S}, O,
                 [](std::span<const Value> a) { return jni::AsObject(a[0])->GetField(jni::AsText(a[1])); });
        auto& t = jni::Classes::Define(Invoker::kClass).Statics();
        for (const Slot& s : Slots()) {
            // A row without a method has nothing to register, and building a std::string from a
            // null pointer would be undefined behaviour.
            if (!s.method) continue;
            // The lambda outlives the temporary vector that s refers to, so it captures copies of
            // the name and the flag.
            const std::string name = s.method;
            const bool query = s.query;
            // Registering by name and kinds keeps the overloads apart, such as uploadFile with one
            // string and with two.
            t.Add(name, s.kinds, query ? Kind::Boolean : Kind::Void,
                  [this, name, query](std::span<const Value> a) {
                      // The arguments arrive as a span over the caller's storage, so they are
                      // copied before the call returns.
                      calls_.push_back({name, {a.begin(), a.end()}});
                      // Queries answer true because false is also the default result of a failed
                      // call; only true proves that the answer came from Java.
                      return query ? Value(true) : Value{};
                  });
        }
    }

    // Filled by the lambdas that Record installs, in call order. A test that checks several
    // operations one by one must clear it between them.
    std::vector<Call> calls_;
};

TEST_F(BridgeCallsTest, EverySlotReachesItsJavaMethodWithItsArgumentKinds) {
    Record();
    for (const Slot& s : Slots()) {
        SCOPED_TRACE("slot " + std::to_string(s.slot));
        // Without this the size check would count the calls of earlier rows as well.
        calls_.clear();
        const bool result = s.call();
        // Slot 27 is expected to leave no call at all, so the remaining checks, which read the
        // first recorded call, are skipped.
        if (!s.method) {
            EXPECT_TRUE(calls_.empty()) << "reaches nothing";
            continue;
        }
        ASSERT_EQ(calls_.size(), 1u);
        EXPECT_EQ(calls_[0].method, s.method);
        // The method name alone cannot tell the logEvent overloads apart. An int sent where a
        // float belongs would show up only here.
        std::vector<Kind> kinds;
        for (const Value& v : calls_[0].args)
            kinds.push_back(jni::KindOf(v));
        EXPECT_EQ(kinds, s.kinds);
        // Query rows must give true, the stub's answer, and wrapped rows false, the constant from
        // V.
        EXPECT_EQ(result, s.query) << "a query reads the Java boolean back";
    }
    // Checked once after the whole table, so a bridge error logged by any row fails the test.
    EXPECT_EQ(CountLog("jbridge", LogLevel::Error), 0);
}

// The three arguments are all of kind Object, so the kinds check cannot notice a swapped order;
// their class names and the proxy's interface can.
TEST_F(BridgeCallsTest, StartPassesTheActivityItsPlayerViewAndTheCallbackProxy) {
    Record();
    Invoker().InitRavelt();
    ASSERT_EQ(calls_.size(), 1u);
    const auto& a = calls_[0].args;
    EXPECT_EQ(jni::AsObject(a[0])->ClassName(), "Activity");
    EXPECT_EQ(jni::AsObject(a[1])->ClassName(), "View");
    EXPECT_TRUE(jni::AsObject(a[2])->Implements(Invoker::kProxyInterface));
}

TEST_F(BridgeCallsTest, InitMakesTheDispatcherBeforeStartingTheSdkAndRunsOnce) {
    Record();
    bool dispatcherFirst = false;
    // Record has already given the class an initRavelt, so it is replaced by one that looks for
    // the dispatcher at the very moment Java is called. Checking after Init returns could not show
    // which came first.
    jni::Classes::Replace(Invoker::kClass)
        .Statics()
        .Add("initRavelt", {O, O, O}, Kind::Void, [&dispatcherFirst, this](std::span<const Value>) {
            dispatcherFirst = Daemon::Instance() != nullptr;
            calls_.push_back({"initRavelt", {}});
            return Value{};
        });
    calls_.clear();
    RaveltProxy::Init();
    // The second Init must not reach Java again, so the count stays at 1.
    RaveltProxy::Init();
    EXPECT_TRUE(dispatcherFirst);
    EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(BridgeCallsTest, ArgumentsArriveInOrder) {
    Record();
    RaveltProxy::ShowMediumRectangleWithAnchors(1, 2, 3, 4);
    RaveltProxy::LogMissionFailed("12", "time");
    // No bytes still make a call, with an empty string as the content.
    RaveltProxy::UploadFile("none.bin", {});
    // The content is Base64: the three bytes of abc become the four characters YWJj.
    RaveltProxy::UploadFile("abc.bin", std::vector<uint8_t>{'a', 'b', 'c'});
    ASSERT_EQ(calls_.size(), 4u);
    EXPECT_EQ(calls_[0].args, (std::vector<Value>{1, 2, 3, 4}));
    EXPECT_EQ(calls_[1].args, (std::vector<Value>{std::string("12"), std::string("time")}));
    EXPECT_EQ(calls_[2].args, (std::vector<Value>{std::string("none.bin"), std::string("")}));
    EXPECT_EQ(calls_[3].args, (std::vector<Value>{std::string("abc.bin"), std::string("YWJj")}));
}

TEST_F(BridgeCallsTest, MapsAreFilledOnePutEachInOrderAndEveryStringIsReleased) {
    Record();
    // The baseline is taken after Record, so references made while setting up the classes do not
    // count against the events.
    const int64_t live = jni::LiveLocalRefs();
    // The keys are deliberately not in alphabetical order, so a map that sorted them would fail
    // the comparison.
    RaveltProxy::LogEvent(
        "lvl", std::vector<std::pair<std::string, std::string>>{{"zeta", "1"}, {"alpha", "2"}, {"mid", "3"}});
    RaveltProxy::LogEvent("empty", std::vector<std::pair<std::string, std::string>>{});
    // Each entry uses a different value type, so together they cover how a number, a flag and a
    // text are written and named.
    RaveltProxy::LogEvent("typed", std::vector<std::pair<std::string, EventValue>>{{"n", int32_t{5}},
                                                                                   {"big", int64_t{1} << 40},
                                                                                   {"f", 0.5f},
                                                                                   {"d", 2.25},
                                                                                   {"b", true},
                                                                                   {"s", std::string("x")}});
    // The three events make three, zero and six entries, and the typed one fills two maps, so a
    // string leaked per put would raise the count.
    EXPECT_EQ(jni::LiveLocalRefs(), live) << "every Java string made for a put is released";
    ASSERT_EQ(calls_.size(), 3u);

    EXPECT_EQ(jni::HashMapEntries(jni::AsObject(calls_[0].args[1])),
              (jni::MapEntries{{"zeta", "1"}, {"alpha", "2"}, {"mid", "3"}}));
    EXPECT_EQ(calls_[1].method, "logEvent") << "an empty dictionary still sends the event";
    // An empty dictionary must arrive as an empty map, not as a null object.
    ASSERT_NE(jni::AsObject(calls_[1].args[1]), nullptr);
    EXPECT_TRUE(jni::HashMapEntries(jni::AsObject(calls_[1].args[1])).empty());

    // Values cross as text: 1 shifted left by 40 becomes 1099511627776, and true is written with a
    // capital T.
    EXPECT_EQ(
        jni::HashMapEntries(jni::AsObject(calls_[2].args[1])),
        (jni::MapEntries{
            {"n", "5"}, {"big", "1099511627776"}, {"f", "0.5"}, {"d", "2.25"}, {"b", "True"}, {"s", "x"}}));
    // The second map repeats the keys in the same order with a type name for each, which lets Java
    // turn the text back into a value. A float is named Single here, and the names must stay in
    // step with the values above.
    EXPECT_EQ(jni::HashMapEntries(jni::AsObject(calls_[2].args[2])), (jni::MapEntries{{"n", "Int32"},
                                                                                      {"big", "Int64"},
                                                                                      {"f", "Single"},
                                                                                      {"d", "Double"},
                                                                                      {"b", "Boolean"},
                                                                                      {"s", "String"}}));
}

TEST_F(BridgeCallsTest, AMissingClassOrMethodIsOneLineNamingBothAndTheDefaultResult) {
    // Record is not called here, so the invoker class itself is unknown and the query falls back
    // to false.
    EXPECT_FALSE(RaveltProxy::IsRewardedAdReady());
    EXPECT_EQ(CountLog("com.ravelt.InvokerKt", LogLevel::Error), 1);
    EXPECT_EQ(CountLog("isRewardedAdReady", LogLevel::Error), 1);

    ClearLog();
    // With the class known, the lookup now fails one step later, at the method.
    jni::Classes::Define(Invoker::kClass);  // the class, without its methods
    EXPECT_FALSE(RaveltProxy::IsBannerVisible());
    // An operation without a result must also return normally and log its own line, which makes
    // two lines for two calls.
    RaveltProxy::LogLevel(3);
    ASSERT_EQ(LogLines().size(), 2u);
    EXPECT_NE(LogLines()[0].text.find("isBannerVisible"), std::string::npos);
    EXPECT_NE(LogLines()[0].text.find("com.ravelt.InvokerKt"), std::string::npos);
    // The line gives the parameter kinds too, since a wrong overload would otherwise look like a
    // method that exists.
    EXPECT_NE(LogLines()[1].text.find("logLevel(int)"), std::string::npos);
}

}  // namespace
}  // namespace km::test
