/*
 * Exercises a single-worker action queue: order, quitting, exceptions, waiting, and handing
 * actions back to the main thread. A gate holds the worker inside an action where a test needs it
 * busy at a known point. Results are plain variables written on the worker, so the test thread
 * reads them only after a successful wait or join. Tests that quit and join directly mostly use a
 * local task, while the others share the singleton.
 */
#include "frame/async/AsyncTask.h"

#include <gtest/gtest.h>

#include "support/Gate.h"

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/EngineTest.h"

namespace {

using km::test::Gate;

class AsyncTaskTest : public km::test::EngineTest {};

TEST_F(AsyncTaskTest, ActionsOfferedWhileBusyAreQueuedAndRunInOrder) {
    AsyncTask& task = AsyncTask::Instance();
    Gate gate;
    std::vector<int> order;  // written only on the worker
    ASSERT_TRUE(task.RunAsync([&] { gate.Hold(); }));
    // Without this wait the worker might not have picked up the action yet, and the state checked
    // next would depend on timing.
    gate.WaitEntered();
    EXPECT_EQ(task.State(), QueuePoolState::Working);
    // Two in a row while the worker is busy: both accepted, both run, in order.
    EXPECT_TRUE(task.RunAsync([&] { order.push_back(1); }));
    EXPECT_TRUE(task.RunAsync([&] { order.push_back(2); }));
    gate.Open();
    ASSERT_TRUE(task.WaitIdleForTests());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // The state returns to this value once the queue is empty.
    EXPECT_EQ(task.State(), QueuePoolState::Eagering);
}

TEST_F(AsyncTaskTest, QuitRunsWhatWasAcceptedThenRefusesEverything) {
    AsyncTask task;
    Gate gate;
    int ran = 0;
    ASSERT_TRUE(task.RunAsync([&] { gate.Hold(); }));
    // Still queued behind the held action when Quit comes, so it shows that accepted work is run,
    // not dropped.
    ASSERT_TRUE(task.RunAsync([&] { ++ran; }));
    task.Quit();
    bool lateRan = false;
    EXPECT_FALSE(task.RunAsync([&] { lateRan = true; }));
    // A join that times out returns false and can be repeated, as happens once the gate is open.
    EXPECT_FALSE(task.Join(std::chrono::milliseconds(20)));  // still held
    gate.Open();
    // The gate and the counters are destroyed before the task, so the worker must be finished with
    // them by the end of the test.
    EXPECT_TRUE(task.Join());
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(lateRan);
    EXPECT_FALSE(task.RunAsync([] {}));
    task.Quit();  // idempotent
}

TEST_F(AsyncTaskTest, ExceptionIsLoggedAndTheNextActionRuns) {
    AsyncTask& task = AsyncTask::Instance();
    bool next = false;
    ASSERT_TRUE(task.RunAsync([] { throw std::runtime_error("disk on fire"); }));
    // An int has no what() text, so this one is logged as unknown. Neither throw may end the
    // worker, or the third action would not run.
    ASSERT_TRUE(task.RunAsync([] { throw 42; }));
    ASSERT_TRUE(task.RunAsync([&] { next = true; }));
    ASSERT_TRUE(task.WaitIdleForTests());
    EXPECT_TRUE(next);
    EXPECT_EQ(CountLog("disk on fire", km::LogLevel::Error), 1);
    EXPECT_EQ(CountLog("unknown exception", km::LogLevel::Error), 1);
}

TEST_F(AsyncTaskTest, TwoInARowOnAnIdleWorkerBothRunAndInstanceIfMadeNeverMakesOne) {
    // Has to come before the first Instance call, which creates the object.
    EXPECT_EQ(AsyncTask::InstanceIfMade(), nullptr);
    AsyncTask& task = AsyncTask::Instance();
    EXPECT_EQ(AsyncTask::InstanceIfMade(), &task);
    std::vector<int> order;
    EXPECT_TRUE(task.RunAsync([&] { order.push_back(1); }));
    EXPECT_TRUE(task.RunAsync([&] { order.push_back(2); }));
    ASSERT_TRUE(task.WaitIdle(std::chrono::seconds(5)));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // Waiting on the worker from the worker is refused rather than hanging.
    bool waited = true;
    // The action would be waiting for itself to finish. `waited` starts true, so false at the end
    // proves that the call ran and was refused.
    ASSERT_TRUE(task.RunAsync([&] { waited = task.WaitIdle(std::chrono::milliseconds(10)); }));
    ASSERT_TRUE(task.WaitIdle(std::chrono::seconds(5)));
    EXPECT_FALSE(waited);
    EXPECT_EQ(CountLog("WaitIdle: called on the worker thread", km::LogLevel::Error), 1);
}

TEST_F(AsyncTaskTest, EmptyActionIsRefused) {
    EXPECT_FALSE(AsyncTask::Instance().RunAsync(nullptr));
    EXPECT_EQ(CountLog("empty action", km::LogLevel::Warning), 1);
}

TEST_F(AsyncTaskTest, QuitFromInsideAnActionEndsAfterItAndJoinOnTheWorkerIsRefused) {
    AsyncTask task;
    bool joinedFromWorker = true;
    bool after = false;
    // Quit lets the running action go on to its last line. The flags start at the opposite of
    // their expected values, so an action that was cut short would show.
    ASSERT_TRUE(task.RunAsync([&] {
        task.Quit();
        joinedFromWorker = task.Join(std::chrono::milliseconds(10));
        after = task.IsWorkerThread();
    }));
    EXPECT_TRUE(task.Join());
    EXPECT_FALSE(joinedFromWorker);
    EXPECT_TRUE(after);
    EXPECT_EQ(CountLog("called on the worker thread", km::LogLevel::Error), 1);
}

TEST_F(AsyncTaskTest, ResetQuitsAndJoinsAndTheNextInstanceIsFresh) {
    AsyncTask* first = &AsyncTask::Instance();
    // A task that has quit refuses work, so the second instance accepting an action shows it is
    // new. Addresses are not compared, as a new object may reuse the old one's; `first` must not
    // be used after the reset.
    first->Quit();
    ResetAll();
    AsyncTask& second = AsyncTask::Instance();
    bool ran = false;
    EXPECT_TRUE(second.RunAsync([&] { ran = true; }));
    ASSERT_TRUE(second.WaitIdleForTests());
    EXPECT_TRUE(ran);
}

TEST_F(AsyncTaskTest, MainThreadPostsWaitForTheDrainOrGoToTheInstalledPoster) {
    std::vector<int> order;
    AsyncTask& task = AsyncTask::Instance();
    ASSERT_TRUE(task.RunAsync([&] {
        AsyncTask::PostToMainThread([&] { order.push_back(1); });
        AsyncTask::PostToMainThread([&] { order.push_back(2); });
    }));
    ASSERT_TRUE(task.WaitIdleForTests());
    EXPECT_TRUE(order.empty());  // nothing runs until the main thread drains
    // The drain runs the waiting actions on the calling thread and returns how many there were.
    EXPECT_EQ(AsyncTask::DrainMainThreadPosts(), 2);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    // A poster installed later takes the waiting actions first, in order.
    AsyncTask::PostToMainThread([&] { order.push_back(3); });
    std::vector<AsyncTask::Action> queue;
    // The poster keeps a reference to the local `queue`, so it must not be called after this test
    // ends.
    AsyncTask::SetMainThreadPoster([&](AsyncTask::Action a) { queue.push_back(std::move(a)); });
    AsyncTask::PostToMainThread([&] { order.push_back(4); });
    // Action 3 was handed over on installing and action 4 went straight to the poster; neither has
    // run yet.
    ASSERT_EQ(queue.size(), 2u);
    for (auto& a : queue)
        a();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    // With a poster installed nothing is left waiting, so the drain finds no work.
    EXPECT_EQ(AsyncTask::DrainMainThreadPosts(), 0);
}

}  // namespace
