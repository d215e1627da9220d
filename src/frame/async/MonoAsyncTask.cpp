/*
 * Collects actions from any thread in a shared, locked queue and runs them on the main thread in
 * one drain per frame. Push files each action as immediate or delayed, and Drain moves the due
 * ones into private lists before calling them, so no lock is held while an action runs. OnAwake
 * hooks the drain into the frame loop and routes the worker's posts here; OnDestroy undoes both
 * and hands back unrun immediate actions.
 */
#include "frame/async/MonoAsyncTask.h"

#include "engine/content/ComponentRegistry.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/time/Time.h"
#include "frame/async/AsyncTask.h"

namespace {

constexpr std::chrono::milliseconds kDefaultWorkerWait{2000};
struct Settings {
    std::atomic<long long> workerWaitMs{kDefaultWorkerWait.count()};  // read from any thread
};

std::atomic<long long>& WorkerWaitMs() {
    // Settings holds an atomic and so cannot be copied over; the reset writes the default into it
    // in place.
    static km::Resettable<Settings> settings("MonoAsyncTask", km::ResetLayer::Game, [](Settings& s) {
        s.workerWaitMs = kDefaultWorkerWait.count();
    });
    return settings->workerWaitMs;
}

}  // namespace

// A negative wait is stored as 0, which makes Drain skip the wait: -5 ms behaves like 0 ms.
void MonoAsyncTask::SetWorkerWait(std::chrono::milliseconds wait) {
    WorkerWaitMs() = wait.count() < 0 ? 0 : wait.count();
}

std::chrono::milliseconds MonoAsyncTask::WorkerWait() {
    return std::chrono::milliseconds(WorkerWaitMs().load());
}

void MonoAsyncTask::AttachUnderGlobal(km::GameObject* obj) {
    if (!obj) return;
    km::GameObject* global = km::GameObject::FindWithTag("Global");
    if (!global || global == obj) return;
    obj->GetTransform().SetParent(&global->GetTransform(), false);
}

// Static and given the queue, so the worker's poster can use it without touching the component.
// Negative delays take the immediate branch.
void MonoAsyncTask::Push(Queue& q, Action action, double delay) {
    if (!action) return;
    if (delay > kImmediateDelay) {
        std::lock_guard lock(q.delayedLock);
        // With the last drain at 10.0 and a delay of 0.5, the item is due at 10.5.
        q.delayed.push_back({q.mTime.load() + delay, std::move(action)});
        // The count changes under the lock together with the list; Drain reads it without the lock
        // to skip an empty list.
        q.delayedCount.store(q.delayed.size());
    } else {
        std::lock_guard lock(q.actionsLock);
        q.actions.push_back(std::move(action));
        q.actionCount.store(q.actions.size());
    }
}

void MonoAsyncTask::QueueOnMainThread(Action action, double delay) {
    Push(*queue_, std::move(action), delay);
}

// Items that a running drain has already moved to _currentDelayed still run.
void MonoAsyncTask::RemoveAllDelayedWork() {
    std::lock_guard lock(queue_->delayedLock);
    queue_->delayed.clear();
    queue_->delayedCount.store(0);
}

std::shared_ptr<CoroutineNode> MonoAsyncTask::addCoroutine(Fiber routine) {
    if (!routine.IsValid()) return nullptr;
    return scheduler.StartCoroutine(std::move(routine));
}

void MonoAsyncTask::Run(const Action& action) {
    try {
        action();
    } catch (const std::exception& e) {
        km::Log::Errorf("MonoAsyncTask: a main-thread action failed: {}", e.what());
    } catch (...) {
        km::Log::Error("MonoAsyncTask: a main-thread action failed with an unknown exception");
    }
}

void MonoAsyncTask::Drain() {
    const std::chrono::milliseconds wait = WorkerWait();
    if (wait.count() > 0) {
        // Asks for an existing worker only, so draining never creates one.
        if (AsyncTask* worker = AsyncTask::InstanceIfMade()) {
            if (!worker->WaitIdle(wait))
                km::Log::Errorf("MonoAsyncTask: the worker was still busy after {} ms; draining without it",
                                wait.count());
        }
    }
    Queue& q = *queue_;
    const double now = km::Time::GameTime();
    // Stored before any action runs, so delays queued by this frame's actions count from this
    // frame's time.
    q.mTime.store(now);

    if (q.actionCount.load() != 0) {
        _currentActions.clear();
        {
            // Held for the swap only: an action may queue another one, which locks this same
            // non-recursive mutex.
            std::lock_guard lock(q.actionsLock);
            // Swapped, so both lists keep their capacity and no frame allocates.
            _currentActions.swap(q.actions);
            q.actionCount.store(0);
        }
        for (const Action& a : _currentActions)
            Run(a);
        _currentActions.clear();
    }

    if (q.delayedCount.load() != 0) {
        _currentDelayed.clear();
        {
            std::lock_guard lock(q.delayedLock);
            // Compacts in place and keeps the order. At time 10, due times 5, 20, 6, 30 send 5 and
            // 6 out, shift 20 and 30 to the front and leave keep at 2.
            size_t keep = 0;
            for (size_t i = 0; i < q.delayed.size(); ++i) {
                if (km::Time::Reached(now, q.delayed[i].time)) {
                    _currentDelayed.push_back(std::move(q.delayed[i]));
                } else {
                    if (keep != i) q.delayed[keep] = std::move(q.delayed[i]);
                    ++keep;
                }
            }
            q.delayed.resize(keep);
            q.delayedCount.store(keep);
        }
        for (const DelayedQueueItem& item : _currentDelayed)
            Run(item.action);
        _currentDelayed.clear();
    }

    scheduler.UpdateAllCoroutines(km::Time::FrameCount(), km::Time::GameTime());
}

void MonoAsyncTask::OnAwake() {
    AttachUnderGlobal(GetGameObject());
    // Seeded here so that a delay queued before the first drain counts from the current time, not
    // from 0.
    queue_->mTime.store(km::Time::GameTime());
    // The frame system holds a handle instead of this, so a destroyed component reads null and is
    // skipped.
    km::Handle<MonoAsyncTask> self(GetHandle().Id());
    // First of all systems: before input, so that nothing of this frame was handed to the worker
    // before the drain waits for it.
    system_ = km::FrameSystems::Add(
        km::FramePhase::Input, "MonoAsyncTask",
        [self] {
            if (MonoAsyncTask* t = self.Get()) t->Drain();
        },
        -1000000);
    // The poster shares ownership of the queue, so a post arriving while the component goes away
    // still has a live queue to lock.
    std::shared_ptr<Queue> q = queue_;
    AsyncTask::SetMainThreadPoster([q](AsyncTask::Action a) { Push(*q, std::move(a), 0.0); });
    installed_ = true;
}

void MonoAsyncTask::OnDestroy() {
    km::FrameSystems::Remove(system_);
    system_ = {};
    // A duplicate destroyed before its OnAwake installed nothing, and must not clear the live
    // instance's poster.
    if (!installed_) return;
    installed_ = false;
    // Removed before the leftovers are reposted; otherwise they would come straight back into this
    // queue.
    AsyncTask::SetMainThreadPoster({});
    // What was queued and not run yet waits in the worker's default list for the next queue.
    std::vector<Action> left;
    {
        std::lock_guard lock(queue_->actionsLock);
        left.swap(queue_->actions);
        queue_->actionCount.store(0);
    }
    for (auto& a : left)
        AsyncTask::PostToMainThread(std::move(a));
}

KM_COMPONENT(MonoAsyncTask, "MonoAsyncTask");
