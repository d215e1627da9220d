/*
 * Checks delayed and conditional callbacks and the scene-bound routine host, by stepping a
 * simulated frame loop and counting what ran. Game::DelayedCall and Game::WaitCallUntil hand back
 * a routine handle, Game::CancelCall takes it, and km::Routines tells whether the routine is still
 * alive. An optional owner ties a call to an object's life, while CoroutineInvoker ties its
 * routines to the next scene load. Callbacks capture locals by reference, so each test keeps those
 * locals in scope while it steps frames.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "frame/async/CoroutineInvoker.h"
#include "frame/async/CorvaneGame.h"
#include "src/frame/FrameFixture.h"

namespace {

using corvane::Game;

// Stands in as the owner of a callback. The counter sits inside the component, so a callback that
// ran after the owner's destruction would write to memory that is gone.
class Listener : public km::Component {
public:
    int calls = 0;
};

class CorvaneGameTest : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // An empty builder is enough: the tests need a second scene only to make a load happen,
        // and objects of its own would blur what survived.
        km::SceneManager::Register("Other", [](km::Scene&) {});
    }
};

TEST_F(CorvaneGameTest, DelayedCallNeverRunsInsideTheCallAndFiresOnScaledTime) {
    int zero = 0;
    Game::DelayedCall([&] { ++zero; }, 0.0f);
    // Even a zero delay waits for a frame, so a caller can finish its own work before the callback
    // runs.
    EXPECT_EQ(zero, 0);
    km::FrameLoop::Step(1);
    EXPECT_EQ(zero, 1);
    km::FrameLoop::Step(3);
    EXPECT_EQ(zero, 1);  // once

    // 2 s of game time at time scale 0.5 is 4 s of real time: frame 240 at 1/60 s.
    km::Time::SetTimeScale(0.5);
    int fired = 0;
    double firedAtReal = -1;
    const double start = km::Time::RealTime();
    Game::DelayedCall(
        [&] {
            ++fired;
            firedAtReal = km::Time::RealTime() - start;
        },
        2.0f);
    // One frame adds 1/60 * 0.5 = 1/120 s of game time, so 2 s takes 240 frames. Stopping at 239
    // proves the call isn't a frame early.
    km::FrameLoop::Step(239);
    EXPECT_EQ(fired, 0);
    km::FrameLoop::Step(1);
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(firedAtReal, 4.0, 1e-9);
}

TEST_F(CorvaneGameTest, CancelIsNullSafeStopsAPendingCallAndDoesNothingAfterItFired) {
    // A default handle refers to no routine. Accepting it lets callers cancel without first
    // checking whether they ever started a call.
    Game::CancelCall({});
    int a = 0, b = 0;
    km::RoutineHandle ha = Game::DelayedCall([&] { ++a; }, 0.1f);
    km::RoutineHandle hb = Game::DelayedCall([&] { ++b; }, 0.1f);
    Game::CancelCall(ha);
    // Cancelling the same handle twice must leave the other pending call alone, which b == 1 shows
    // below.
    Game::CancelCall(ha);
    km::FrameLoop::Step(10);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    // A later call reusing the routine slot is not touched by the stale handle.
    int c = 0;
    Game::DelayedCall([&] { ++c; }, 0.1f);
    // The call behind hb has already fired, so this handle is stale. If it were matched by slot
    // alone, it could cancel the newer call and c would stay 0.
    Game::CancelCall(hb);
    km::FrameLoop::Step(10);
    EXPECT_EQ(c, 1);
}

TEST_F(CorvaneGameTest, MissingCallbackOrPredicateMakesNoCall) {
    EXPECT_TRUE(Game::DelayedCall(nullptr, 0.0f).IsNull());
    EXPECT_TRUE(Game::WaitCallUntil(nullptr, [] {}).IsNull());
    EXPECT_TRUE(Game::WaitCallUntil([] { return true; }, nullptr).IsNull());
    km::FrameLoop::Step(2);
    // The empty text is meant to match any message, so a missing callback must be turned down
    // quietly as well as yield a null handle.
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 0);
}

TEST_F(CorvaneGameTest, WaitCallUntilChecksOncePerFrameFromTheNextFrameAndCallsBackOnce) {
    int checks = 0, calls = 0;
    bool ready = false;
    Game::WaitCallUntil(
        [&] {
            ++checks;
            return ready;
        },
        [&] { ++calls; });
    EXPECT_EQ(checks, 0);
    km::FrameLoop::Step(3);
    EXPECT_EQ(checks, 3);
    ready = true;
    // The first of these two frames makes the fourth check, sees true and calls back. The second
    // makes no check, hence 4 and not 5.
    km::FrameLoop::Step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(checks, 4);

    // One that never becomes true stays until cancelled.
    km::RoutineHandle never = Game::WaitCallUntil([] { return false; }, [&] { ++calls; });
    km::FrameLoop::Step(100);
    EXPECT_TRUE(km::Routines::IsRunning(never));
    Game::CancelCall(never);
    EXPECT_FALSE(km::Routines::IsRunning(never));
    EXPECT_EQ(calls, 1);
}

TEST_F(CorvaneGameTest, CallsWithADestroyedOwnerAreSkippedAndOwnerlessOnesSurviveSceneLoads) {
    auto* listener = km::GameObject::Create("View")->AddComponent<Listener>();
    bool ownerless = false, owned = false, waited = false;
    int predicateCalls = 0;
    Game::DelayedCall([&] { ownerless = true; }, 0.5f);
    Game::DelayedCall(
        [&, listener] {
            ++listener->calls;  // would touch freed memory without the owner rule
            owned = true;
        },
        0.5f, listener);
    // Here the owner is the game object and not a component, so both kinds of owner are covered.
    Game::WaitCallUntil(
        [&] {
            ++predicateCalls;
            return false;
        },
        [&] { waited = true; }, listener->GetGameObject());
    // One frame before the load lets the predicate run once. The count must still be 1 at the end,
    // which shows that the owner is tested before the predicate is called.
    km::FrameLoop::Step(1);
    EXPECT_EQ(predicateCalls, 1);
    km::SceneManager::LoadScene("Other");  // the view goes with its scene
    // Sixty frames are 1 s, well past the 0.5 s delay, so a flag that is still false means skipped
    // and not merely pending.
    km::FrameLoop::Step(60);
    EXPECT_TRUE(ownerless);
    EXPECT_FALSE(owned);
    EXPECT_FALSE(waited);
    EXPECT_EQ(predicateCalls, 1);
    EXPECT_EQ(km::Routines::RunningCount(), 0u);
}

TEST_F(CorvaneGameTest, InvokerRoutinesEndAtEverySceneLoad) {
    int steps = 0;
    // The captures live in the lambda object and not in the coroutine frame, so counting has to
    // outlive every routine made from it.
    auto counting = [&]() -> km::Routine {
        for (;;) {
            ++steps;
            co_await km::NextFrame{};
        }
    };
    km::RoutineHandle h = CoroutineInvoker::Execute(counting());
    EXPECT_EQ(steps, 1);  // runs at once up to its first wait
    ASSERT_NE(km::GameObject::Find(CoroutineInvoker::kHolderName), nullptr);
    km::FrameLoop::Step(2);
    EXPECT_EQ(steps, 3);
    // An additive load is the stricter case: the current scene stays, yet the routine must end all
    // the same.
    km::SceneManager::LoadScene("Other", km::LoadMode::Additive);
    EXPECT_FALSE(km::Routines::IsRunning(h));
    km::FrameLoop::Step(2);
    EXPECT_EQ(steps, 3);
    // The holder itself survives and hosts new routines.
    EXPECT_NE(km::GameObject::Find(CoroutineInvoker::kHolderName), nullptr);
    km::RoutineHandle again = CoroutineInvoker::Execute(counting());
    EXPECT_TRUE(km::Routines::IsRunning(again));
}

}  // namespace
