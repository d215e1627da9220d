/*
 * Drives the main-thread queue, its link to the background worker and the fiber scheduler,
 * checking in which frame each piece of work runs. Queued actions run in the frame's drain:
 * immediate ones first, then delayed ones that are due, then the fibers. A worker posts results
 * through AsyncTask::PostToMainThread, and the drain waits a bounded time for a busy worker so
 * that results land in a predictable frame. Most checks compare frame numbers, so the number of
 * steps taken before queuing matters.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "frame/async/AsyncTask.h"
#include "frame/async/CoroutineScheduler.h"
#include "frame/async/MonoAsyncTask.h"
#include "src/frame/FrameFixture.h"
#include "support/AllocCounter.h"

namespace {

class MainThreadQueueTest : public frametest::FrameTest {
protected:
    // Some tests call this and drop the result: asking for the instance is what brings the queue
    // into being, and without it nothing would drain during the steps.
    MonoAsyncTask& Queue() { return *MonoAsyncTask::Instance(); }
    int64_t Frame() const { return km::Time::FrameCount(); }
};

TEST_F(MainThreadQueueTest, ImmediateActionsRunInTheNextDrainAndTheirFollowUpsOneFrameLater) {
    std::vector<std::pair<int, int64_t>> ran;
    Queue().QueueOnMainThread([&] {
        ran.emplace_back(1, Frame());
        // Queued while the drain of frame 1 is running, so it waits for frame 2. That keeps an
        // action that queues itself again from holding one drain forever.
        Queue().QueueOnMainThread([&] { ran.emplace_back(3, Frame()); });
    });
    Queue().QueueOnMainThread([&] { ran.emplace_back(2, Frame()); }, 0.00005);  // counts as 0
    // A null action is dropped when queued. The expected list below has no entry or gap for it.
    Queue().QueueOnMainThread(nullptr);
    EXPECT_TRUE(ran.empty());
    km::FrameLoop::Step(2);
    EXPECT_EQ(ran, (std::vector<std::pair<int, int64_t>>{{1, 1}, {2, 1}, {3, 2}}));
}

TEST_F(MainThreadQueueTest, DelayedActionsAreDueOnGameTimeFromTheLatestDrain) {
    km::FrameLoop::Step(6);  // the latest drain: frame 6, game time 6/60
    // The queue's clock is the game time of its latest drain, and delays count from there. Queued
    // at 0.1 s with a 0.5 s delay, the action is due at 0.6 s.
    const double queuedAt = Queue().Time();
    EXPECT_NEAR(queuedAt, 6.0 / 60.0, 1e-12);
    std::vector<int64_t> frames;
    std::vector<int> order;
    Queue().QueueOnMainThread([&] { frames.push_back(Frame()); }, 0.5);
    Queue().QueueOnMainThread([&] { order.push_back(1); }, 0.25);
    Queue().QueueOnMainThread([&] { order.push_back(2); }, 0.25);  // same due time: queuing order
    km::FrameLoop::Step(60);
    // Due at 6/60 + 0.5 = 36/60: the drain of frame 36.
    EXPECT_EQ(frames, (std::vector<int64_t>{36}));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    // With game time standing still even a 0.01 s delay never falls due, however many frames pass.
    // The action therefore stays pending until it is removed explicitly.
    km::Time::SetTimeScale(0);
    bool never = false;
    Queue().QueueOnMainThread([&] { never = true; }, 0.01);
    km::FrameLoop::Step(120);
    EXPECT_FALSE(never);
    Queue().RemoveAllDelayedWork();
    EXPECT_EQ(Queue().PendingCount(), 0u);
}

TEST_F(MainThreadQueueTest, AThrowingActionIsLoggedAndTheRestOfTheDrainRuns) {
    std::vector<int> ran;
    Queue().QueueOnMainThread([] { throw std::runtime_error("bad action"); });
    Queue().QueueOnMainThread([&] { ran.push_back(1); });
    // Throws an int, which is no std::exception and carries no message, so it must be caught and
    // logged by a separate path. The 0.001 s delay is shorter than a frame, which makes it due in
    // the first drain.
    Queue().QueueOnMainThread([] { throw 5; }, 0.001);
    Queue().QueueOnMainThread([&] { ran.push_back(2); }, 0.001);
    // The lambda object dies at the end of this statement while the fiber runs later. The vector
    // is therefore passed as a parameter, which is kept in the coroutine frame, and not captured.
    Queue().addCoroutine([](std::vector<int>& r) -> Fiber {
        r.push_back(3);
        co_return;
    }(ran));
    km::FrameLoop::Step(1);  // immediate actions, then the due delayed ones, then the scheduler
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(CountLog("bad action", km::LogLevel::Error), 1);
    EXPECT_EQ(CountLog("unknown exception", km::LogLevel::Error), 1);
}

TEST_F(MainThreadQueueTest, WorkerResultsHandedInFrameNAreDrainedInFrameNPlusOne) {
    // A component that hands work to the worker in its update of frame 1.
    struct Sender : km::Component {
        std::vector<int64_t>* drained = nullptr;
        bool sent = false;
        void Update() override {
            if (sent) return;
            sent = true;
            // The pointer is copied to a local so that the worker's closure holds no reference to
            // the component, which belongs to the main thread.
            auto* out = drained;
            AsyncTask::Instance().RunAsync([out] {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));  // a slow save
                AsyncTask::PostToMainThread([out] { out->push_back(km::Time::FrameCount()); });
            });
        }
    };
    // Repeated to show that the frame is the same each time and not a matter of thread timing.
    // Each run takes four frames, so start is 0, 4 and 8 and the drains fall in frames 2, 6 and
    // 10.
    for (int run = 0; run < 3; ++run) {
        std::vector<int64_t> drained;
        Queue();
        auto* s = km::GameObject::Create("Sender")->AddComponent<Sender>();
        s->drained = &drained;
        const int64_t start = Frame();
        km::FrameLoop::Step(3);
        // The work is handed over in frame start + 1. Its 30 ms sleep may outlast a simulated
        // frame, so the result lands in start + 2 only because the drain waits for the worker.
        EXPECT_EQ(drained, (std::vector<int64_t>{start + 2}));
        km::GameObject::Destroy(s->GetGameObject());
        km::FrameLoop::Step(1);
    }
}

TEST_F(MainThreadQueueTest, AStuckWorkerDelaysTheDrainOnlyUpToTheBound) {
    // The bound is cut to 20 ms so that the stuck worker below costs the test little time.
    MonoAsyncTask::SetWorkerWait(std::chrono::milliseconds(20));
    Queue();
    std::atomic<bool> release{false};
    AsyncTask::Instance().RunAsync([&] {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    km::FrameLoop::Step(1);
    EXPECT_EQ(CountLog("worker was still busy", km::LogLevel::Error), 1);
    // The worker's loop reads a local of this test, so it must be released and seen idle before
    // the function returns.
    release = true;
    ASSERT_TRUE(AsyncTask::Instance().WaitIdleForTests());
}

TEST_F(MainThreadQueueTest, TheIdleDrainAllocatesNothing) {
    MonoAsyncTask& q = Queue();
    // The drain also asks the worker whether it is idle. The count covers every thread, so the
    // worker's own start-up is over before it opens.
    AsyncTask::Instance().RunAsync([] {});
    ASSERT_TRUE(AsyncTask::Instance().WaitIdleForTests());
    // Warm up: the working lists reach their capacity once.
    for (int i = 0; i < 4; ++i) {
        q.QueueOnMainThread([] {});
        q.QueueOnMainThread([] {}, 0.001);
    }
    // These frames run the immediate and the delayed actions, so the lists are empty but keep
    // their capacity when the counting starts.
    km::FrameLoop::Step(2);
    q.Drain();
    km::test::AllocScope scope;
    for (int i = 0; i < 100; ++i)
        q.Drain();
    EXPECT_EQ(scope.Count(), 0u);
}

TEST_F(MainThreadQueueTest, TheWorkersPosterIsTheQueueAndPostsBeforeItWaitInOrder) {
    std::vector<int> ran;
    // With no queue to take it, the post is held by the worker class until one exists. It must
    // then run ahead of the post made afterwards.
    AsyncTask::PostToMainThread([&] { ran.push_back(1); });  // before the queue exists
    Queue();
    AsyncTask::PostToMainThread([&] { ran.push_back(2); });
    km::FrameLoop::Step(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    // A destroyed queue hands what it still holds back to the worker's list.
    Queue().QueueOnMainThread([&] { ran.push_back(3); });
    km::GameObject::DestroyImmediate(Queue().GetGameObject());
    // The return value counts the posts that were run: just the one handed back, since the first
    // two already ran in the frame above.
    EXPECT_EQ(AsyncTask::DrainMainThreadPosts(), 1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

// ---- the routine scheduler ----

Fiber Waits(std::vector<std::pair<int, int64_t>>& log, std::shared_ptr<CoroutineNode>* other) {
    log.emplace_back(0, km::Time::FrameCount());
    co_yield nullptr;
    log.emplace_back(1, km::Time::FrameCount());
    co_yield 3;
    log.emplace_back(2, km::Time::FrameCount());
    co_yield 1.5f;
    log.emplace_back(3, km::Time::FrameCount());
    co_yield *other;
    log.emplace_back(4, km::Time::FrameCount());
}

// Needs n + 1 resumes: n of them end in a yield and the last one leaves the loop. Started in frame
// 1 with n = 200, it finishes in frame 201.
Fiber Frames(int n) {
    for (int i = 0; i < n; ++i)
        co_yield nullptr;
}

TEST_F(MainThreadQueueTest, SchedulerWaitsForFramesSecondsAndOtherNodes) {
    std::vector<std::pair<int, int64_t>> log;
    std::shared_ptr<CoroutineNode> other = Queue().addCoroutine(Frames(200));
    std::shared_ptr<CoroutineNode> node = Queue().addCoroutine(Waits(log, &other));
    // An empty fiber has nothing to run, so the caller gets null and no node is added.
    EXPECT_EQ(Queue().addCoroutine(Fiber()), nullptr);
    EXPECT_TRUE(log.empty());  // not run inside the start
    km::FrameLoop::Step(200);
    // Frame 1 starts it; null: frame 2; 3 frames: frame 5; 1.5 s from game time 5/60: frame 95.
    using E = std::pair<int, int64_t>;
    EXPECT_EQ(log, (std::vector<E>{{0, 1}, {1, 2}, {2, 5}, {3, 95}}));
    EXPECT_FALSE(node->finished());
    // The awaited fiber ends in the first of these frames. The second leaves room for the waiting
    // node, which may be walked before it and so see the end one frame later.
    km::FrameLoop::Step(2);
    EXPECT_TRUE(other->finished());
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log.back().first, 4);
    EXPECT_TRUE(node->finished());
    EXPECT_FALSE(Queue().Scheduler().HasCoroutines());
}

TEST_F(MainThreadQueueTest, SchedulerWalksTheNewestNodeFirstAndSurvivesAThrowingRoutine) {
    CoroutineScheduler s;
    std::vector<int> order;
    auto tagged = [](std::vector<int>& o, int tag) -> Fiber {
        o.push_back(tag);
        co_yield nullptr;
        o.push_back(tag);
    };
    auto throwing = []() -> Fiber {
        throw std::runtime_error("fiber broke");
        // Never reached, but it is what makes the lambda a coroutine. Without it the exception
        // would leave the call to throwing() and never get to the scheduler.
        co_return;
    };
    s.StartCoroutine(tagged(order, 1));
    s.StartCoroutine(throwing());
    s.StartCoroutine(tagged(order, 2));
    // This scheduler belongs to no queue, so it is advanced by hand. Each pass visits 2, then the
    // throwing fiber, then 1, and the failure in the middle must not stop the walk.
    s.UpdateAllCoroutines(1, 0);
    s.UpdateAllCoroutines(2, 0);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 2, 1}));
    EXPECT_EQ(CountLog("exception left a routine", km::LogLevel::Error), 1);
    EXPECT_FALSE(s.HasCoroutines());

    s.StartCoroutine(Frames(5));
    // The fiber has not run at all yet, so this also covers dropping one that never started.
    s.StopAllCoroutines();
    EXPECT_FALSE(s.HasCoroutines());
}

}  // namespace
