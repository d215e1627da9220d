#pragma once
// The main-thread queue: actions from any thread, run on the main thread once per frame, now or
// after a delay of game time; it also steps the routine scheduler (CoroutineScheduler.h).
//
//   MonoAsyncTask::Instance()->QueueOnMainThread([] { ... });        // next drain
//   MonoAsyncTask::Instance()->QueueOnMainThread([] { ... }, 0.5);   // 0.5 s of game time later
//   AsyncTask::PostToMainThread([] { ... });   // from the worker: goes to this queue
//
// A component singleton (MonoSingleton): made by the framework's set-up, it attaches itself under
// the object tagged "Global" when there is one (so it survives scene loads with it) and installs
// itself as the worker's main-thread poster.
//
// The drain runs once per frame at the very start of the frame, before input and every update
// hook (a frame-loop system), in this order:
//   0. (headless runs and tests) wait until the worker has no queued or running action, at most
//      WorkerWait() (an overrun writes one error line and the drain goes on). So an action handed
//      to the worker in frame N always has its posted results drained in frame N + 1.
//   1. mTime = the game time at the start of the frame.
//   2. every action queued so far runs, in queuing order; actions queued meanwhile wait for the
//      next frame.
//   3. every delayed item whose due time mTime has reached (engine due tolerance) runs, in list
//      order (equal due times keep queuing order).
//   4. the scheduler's update (frame count, game time).
// A delayed item queued with delay d is due at mTime + d, mTime being the start of the latest
// drain (so the worker never reads the engine clock); a delay of at most 0.0001 s counts as 0.
// An action that throws is logged (one error line) and the rest of the drain still runs.
// The drain allocates nothing when nothing is queued.
//
// Threads: QueueOnMainThread and RemoveAllDelayedWork from any thread (take the pointer on the
// main thread); everything else main thread only.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/FrameSystems.h"
#include "frame/async/CoroutineScheduler.h"
#include "frame/core/MonoSingleton.h"

struct DelayedQueueItem {
    double time = 0;  // due time on the game clock
    std::function<void()> action;
};

class MonoAsyncTask : public MonoSingleton<MonoAsyncTask> {
public:
    using Action = std::function<void()>;

    static constexpr double kImmediateDelay = 0.0001;

    void QueueOnMainThread(Action action) { QueueOnMainThread(std::move(action), 0.0); }
    // An empty action is ignored.
    void QueueOnMainThread(Action action, double delay);
    void RemoveAllDelayedWork();

    // Null for an empty fiber; else the scheduler's new node.
    std::shared_ptr<CoroutineNode> addCoroutine(Fiber routine);
    CoroutineScheduler& Scheduler() { return scheduler; }

    // One drain (the frame loop calls it; see the header note).
    void Drain();
    double Time() const { return queue_->mTime.load(); }
    size_t PendingCount() const { return queue_->actionCount.load() + queue_->delayedCount.load(); }

    // How long the drain waits for the worker; zero turns the wait off. Default 2 s.
    static void SetWorkerWait(std::chrono::milliseconds wait);
    static std::chrono::milliseconds WorkerWait();

    // Puts `obj` under the object tagged "Global" when there is one (and it is not `obj`).
    static void AttachUnderGlobal(km::GameObject* obj);

    void OnAwake() override;
    void OnDestroy() override;

private:
    struct Queue {
        std::mutex actionsLock;
        std::vector<Action> actions;
        std::atomic<size_t> actionCount{0};
        std::mutex delayedLock;
        std::vector<DelayedQueueItem> delayed;
        std::atomic<size_t> delayedCount{0};
        std::atomic<double> mTime{0.0};
    };
    static void Push(Queue& q, Action action, double delay);
    static void Run(const Action& action);

    std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
    std::vector<Action> _currentActions;
    std::vector<DelayedQueueItem> _currentDelayed;
    CoroutineScheduler scheduler;
    km::SystemToken system_;
    bool installed_ = false;
};
