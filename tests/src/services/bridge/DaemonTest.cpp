// The callbacks' way back: queued on any thread, run on the main thread one per frame in arrival
// order, each to the handlers subscribed when it runs; and the dispatcher's eight-finger gesture.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/jbridge/JClasses.h"
#include "engine/jbridge/JObject.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "services/bridge/AppProxy.h"
#include "services/bridge/Daemon.h"
#include "services/bridge/EventAgent.h"
#include "services/bridge/Invoker.h"
#include "support/AllocCounter.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using jni::Value;

class DaemonTest : public EngineTest {
protected:
    // The base fixture comes first because the dispatcher lives in the scene as a component. It
    // must exist before a test raises a callback through the proxy.
    void SetUp() override {
        EngineTest::SetUp();
        Daemon::Init();
        proxy_ = AppProxy::Make();
        // The view passed to the sink is copied into a string, so the line can be read after the
        // sink returns.
        Trace::Enable([this](std::string_view line) { trace_.emplace_back(line); });
    }
    void Callback(const char* name, std::vector<Value> args) { proxy_->Call(name, args); }
    // The network is fixed, so tests tell callbacks apart by their placement alone.
    void Loaded(const std::string& placement) {
        Callback("triggerRewardedAdLoaded", {std::string("local"), placement});
    }

    jni::Ref proxy_;
    std::vector<std::string> trace_;
    std::vector<std::string> got_;
};

TEST_F(DaemonTest, ABurstRunsOnePerFrameInArrivalOrder) {
    EventAgent::onRewardedAdLoaded().Add(
        [this](const std::string&, const std::string& p) { got_.push_back(p); });
    std::vector<std::string> sent;
    for (int i = 0; i < 10; ++i) {
        sent.push_back("p" + std::to_string(i));
        Loaded(sent.back());
    }
    EXPECT_TRUE(got_.empty()) << "nothing runs on the raising thread";
    // After frame n exactly n callbacks have run, so neither a drained queue nor a skipped frame
    // would pass.
    for (size_t frame = 1; frame <= 10; ++frame) {
        FrameLoop::Step(1);
        EXPECT_EQ(got_.size(), frame);
    }
    EXPECT_EQ(got_, sent);
    // An eleventh frame finds the queue empty and must not repeat the last callback.
    FrameLoop::Step(1);
    EXPECT_EQ(got_.size(), 10u);
}

TEST_F(DaemonTest, EarnedRewardThenDismissedReachTwoSuccessiveFrames) {
    EventAgent::onRewardedAdEarnedReward().Add(
        [this](const std::string&, const std::string&, const std::string& type, int32_t n) {
            // The frame number is written into the text, so the comparison proves which frame the
            // handler ran in as well as the order.
            got_.push_back("reward " + type + " " + std::to_string(n) + " f" +
                           std::to_string(Time::FrameCount()));
        });
    EventAgent::onRewardedAdDismissed().Add([this](const std::string&, const std::string&) {
        got_.push_back("dismissed f" + std::to_string(Time::FrameCount()));
    });
    Callback("triggerRewardedAdEarnedReward",
             {std::string("local"), std::string("rewarded"), std::string("coin"), 1});
    Callback("triggerRewardedAdDismissed", {std::string("local"), std::string("rewarded")});
    // Both callbacks were raised before the first step, yet the dismissal waits for frame 2. Code
    // that pays out on the reward can rely on it coming first.
    FrameLoop::Step(2);
    EXPECT_EQ(got_, (std::vector<std::string>{"reward coin 1 f1", "dismissed f2"}));
    // The trace carries the frame in which the callback ran, not the one in which it was raised.
    EXPECT_EQ(trace_, (std::vector<std::string>{"f1 sdk triggerRewardedAdEarnedReward local rewarded coin 1",
                                                "f2 sdk triggerRewardedAdDismissed local rewarded"}));
}

TEST_F(DaemonTest, HandlersAreThoseSubscribedWhenTheActionRuns) {
    auto record = [this](const std::string&, const std::string& p) { got_.push_back(p); };
    // The action is used up even though nobody listens; it is not saved for a later subscriber, so
    // lost never appears in the result.
    Loaded("lost");  // nobody subscribed when it runs
    FrameLoop::Step(1);
    Loaded("late");
    const auto late = EventAgent::onRewardedAdLoaded().Add(record);  // after the raise, before the run
    FrameLoop::Step(1);
    Loaded("removed");
    // Removing the handler after the raise still stops delivery, because handlers are looked up
    // when the action runs.
    EventAgent::onRewardedAdLoaded().Remove(late);
    FrameLoop::Step(1);
    EXPECT_EQ(got_, (std::vector<std::string>{"late"}));
    EXPECT_FALSE(EventAgent::onRewardedAdLoaded().HasSubscribers());
}

TEST_F(DaemonTest, AThrowingActionIsLoggedOnceAndTheNextFrameGoesOn) {
    // The exception must not leave the frame loop. The failed action has used its frame, so the
    // second one runs only in the next.
    Daemon::Invoke([] { throw std::runtime_error("boom"); });
    Daemon::Invoke([this] { got_.push_back("next"); });
    FrameLoop::Step(1);
    EXPECT_EQ(CountLog("boom", LogLevel::Error), 1);
    EXPECT_TRUE(got_.empty());
    FrameLoop::Step(1);
    EXPECT_EQ(got_, (std::vector<std::string>{"next"}));
    // Counted again at any level after the second frame, so the failed action was neither retried
    // nor reported twice.
    EXPECT_EQ(CountLog("boom"), 1);
}

TEST_F(DaemonTest, ASecondInitMakesNothing) {
    Daemon* first = Daemon::Instance();
    ASSERT_NE(first, nullptr);
    Daemon::Init();
    EXPECT_EQ(Daemon::Instance(), first);
    // Checks the scene as well as the pointer: a second component on the same object would not
    // show through Instance.
    GameObject* obj = GameObject::Find(Daemon::kObjectName);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj, first->GetGameObject());
    std::vector<Daemon*> daemons;
    obj->GetComponents<Daemon>(daemons);
    EXPECT_EQ(daemons.size(), 1u);
}

TEST_F(DaemonTest, AFrameWithNothingQueuedAllocatesNothing) {
    // Two frames run first so that one-time allocations at startup fall outside the measured
    // scope.
    FrameLoop::Step(2);
    AllocScope scope;
    FrameLoop::Step(1);
    EXPECT_EQ(scope.Count(), 0u);
}

TEST_F(DaemonTest, MediaSourceRunsAtOnceOnTheCallingThread) {
    // The generic parameter pack takes the remaining arguments, so the handler names only the
    // source it checks.
    EventAgent::onMediaSourceTracked().Add(
        [this](const std::string& source, auto&&...) { got_.push_back(source); });
    Callback("triggerMediaSourceTracked", {std::string("organic"), std::string(), std::string(),
                                           std::string(), std::string(), std::string(), std::string()});
    // No frame is stepped before this check, so the handler must have run inside the call itself.
    // This callback therefore runs on whatever thread raises it.
    EXPECT_EQ(got_, (std::vector<std::string>{"organic"}));
    EXPECT_EQ(Daemon::Pending(), 0u);
}

TEST_F(DaemonTest, EightFingersHeldPastFiveSecondsOfGameTimeOpenTheDebugScreen) {
    int opened = 0;
    // The gesture ends in the Java debugAds call, so a counting stub shows how often the screen
    // would open.
    jni::Classes::Define(Invoker::kClass)
        .Statics()
        .Add("debugAds", {jni::Kind::Object}, jni::Kind::Void, [&opened](std::span<const Value>) {
            ++opened;
            return Value{};
        });
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> frames;  // touches, game time step
        int opened;
    };
    // The limit is strict: 2.5 + 2.5 is exactly 5.0 and does not open, while 0.25 more does.
    // Opening restarts the timer; otherwise the third row would open on each later frame and reach
    // 4, not 2. Any count other than eight resets it, since a mere pause would add 4.0 + 4.0 and
    // open. With time frozen, 4.0 + 0.5 stays at 4.5.
    const std::vector<Case> cases = {
        {"exactly 5.0 s", {{8, 2.5}, {8, 2.5}}, 0},
        {"first frame past it", {{8, 2.5}, {8, 2.5}, {8, 0.25}}, 1},
        {"again 5 s later", {{8, 2.5}, {8, 2.75}, {8, 2.5}, {8, 2.5}, {8, 0.25}}, 2},
        {"seven fingers reset", {{8, 4.0}, {7, 0.5}, {8, 4.0}}, 0},
        {"nine fingers reset", {{8, 4.0}, {9, 0.5}, {8, 4.0}}, 0},
        {"frozen game time", {{8, 4.0}, {8, 0.0}, {8, 0.0}, {8, 0.5}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Daemon per case starts with an empty timer, and StepGesture is fed directly, so
        // neither real touches nor the clock take part.
        Daemon gesture;
        opened = 0;
        for (auto [touches, dt] : c.frames)
            gesture.StepGesture(touches, dt);
        EXPECT_EQ(opened, c.opened);
    }
    // 1/60 has no exact binary form, so a sum of 300 such steps can stray slightly from 5. The
    // small error must not open the screen; the 301st step must.
    Daemon sixtieths;
    opened = 0;
    for (int i = 0; i < 300; ++i)
        sixtieths.StepGesture(8, 1.0 / 60.0);
    EXPECT_EQ(opened, 0) << "300 frames of 1/60 s are 5 s, not more";
    sixtieths.StepGesture(8, 1.0 / 60.0);
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace km::test
