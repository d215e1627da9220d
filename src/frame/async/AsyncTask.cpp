/*
 * Runs queued actions one after another on a worker thread and carries work back to the main
 * thread. Callers push items into a shared block under its mutex and signal `wake`; the worker
 * pops an item, runs it with the mutex released and signals `changed`, on which Join and WaitIdle
 * wait. Ending is itself a queued item, so without an earlier Quit a Join can only time out. Posts
 * to the main thread take a separate path, through process-wide statics with a mutex of their own.
 */
#include "frame/async/AsyncTask.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"

struct AsyncTask::Shared {
    struct Item {
        Action action;
        // An item with this set carries no action; popping it makes the worker leave its loop.
        bool end = false;
    };

    std::mutex mutex;
    std::condition_variable wake;     // the worker waits for items
    std::condition_variable changed;  // idle / finished waiters
    std::deque<Item> queue;
    bool quitting = false;
    // Covers the time when the queue is already empty but the popped action has not returned;
    // WaitIdle needs both facts.
    bool running = false;
    bool finished = false;
    // Atomic, so State can read it without taking the mutex.
    std::atomic<QueuePoolState> state{QueuePoolState::Eagering};
    std::thread thread;
    // Kept apart from `thread`, because Join moves that handle out and the destructor may detach
    // it, after which it no longer tells the worker's id.
    std::thread::id workerId;
};

namespace {

// Runs an action; an exception ends only that action, with one error line.
void Work(const AsyncTask::Action& action, const char* where) {
    // On the worker, an exception that got past this point would leave the thread function and end
    // the whole process.
    try {
        action();
    } catch (const std::exception& e) {
        km::Log::Errorf("{}: an action failed: {}", where, e.what());
    } catch (...) {
        km::Log::Errorf("{}: an action failed with an unknown exception", where);
    }
}

struct InstanceState {
    std::mutex mutex;
    std::unique_ptr<AsyncTask> instance;
};

struct MainPosts {
    std::mutex mutex;
    AsyncTask::Poster poster;
    std::vector<AsyncTask::Action> pending;
};

struct Statics {
    InstanceState instances;
    MainPosts posts;
    std::atomic<bool> lockstep{false};
};

// The instance quits and joins (bounded) outside the locks; then the posts and the switch go.
void ClearStatics(Statics& s) {
    std::unique_ptr<AsyncTask> old;
    {
        std::lock_guard lock(s.instances.mutex);
        // Only moved out here: destroying it can wait five seconds for the worker, and an action
        // still running there may call Instance or PostToMainThread, which lock these mutexes.
        old = std::move(s.instances.instance);
    }
    old.reset();
    {
        // Comes after the old worker has ended or been given up on, so that what its last actions
        // posted meanwhile is dropped too.
        std::lock_guard lock(s.posts.mutex);
        s.posts.poster = nullptr;
        s.posts.pending.clear();
    }
    s.lockstep = false;
}

// Reached before any lock of ours is taken: the registry's reset takes them in turn.
Statics& S() {
    static km::Resettable<Statics> statics("AsyncTask", km::ResetLayer::Game, ClearStatics);
    return *statics;
}

InstanceState& Instances() {
    return S().instances;
}

MainPosts& Posts() {
    return S().posts;
}

constexpr auto kLockstepWait = std::chrono::seconds(2);

}  // namespace

AsyncTask& AsyncTask::Instance() {
    auto& s = Instances();
    std::lock_guard lock(s.mutex);
    if (!s.instance) s.instance = std::make_unique<AsyncTask>();
    // The reference holds until the next reset, which destroys the instance; fetch it again rather
    // than keep it.
    return *s.instance;
}

AsyncTask* AsyncTask::InstanceIfMade() {
    auto& s = Instances();
    std::lock_guard lock(s.mutex);
    return s.instance.get();
}

AsyncTask::AsyncTask() : shared_(std::make_shared<Shared>()) {
    // The thread owns a reference to the shared state, so a worker left running after a timed-out
    // join never touches freed memory.
    std::shared_ptr<Shared> s = shared_;
    // Held until `thread` is assigned: the worker's first step takes the same mutex, so it cannot
    // go on before the handle is in place.
    std::lock_guard lock(s->mutex);
    s->thread = std::thread([s] {
        {
            std::lock_guard l(s->mutex);
            s->workerId = std::this_thread::get_id();
        }
        for (;;) {
            Shared::Item item;
            {
                std::unique_lock l(s->mutex);
                s->wake.wait(l, [&] { return !s->queue.empty(); });
                item = std::move(s->queue.front());
                s->queue.pop_front();
                if (item.end) break;
                // Set under the same lock as the pop, so WaitIdle cannot find the queue empty and
                // nothing running while an action is in hand.
                s->running = true;
                s->state = QueuePoolState::Working;
            }
            Work(item.action, "AsyncTask");
            {
                std::lock_guard l(s->mutex);
                s->running = false;
                s->state = QueuePoolState::Eagering;
            }
            s->changed.notify_all();
        }
        {
            std::lock_guard l(s->mutex);
            s->finished = true;
            s->queue.clear();
        }
        s->changed.notify_all();
    });
}

AsyncTask::~AsyncTask() {
    Quit();
    // Join refuses on the worker, which happens when an action destroys its own AsyncTask; that
    // case goes to the detach without the timeout error.
    if (IsWorkerThread() || !Join()) {
        if (!IsWorkerThread()) km::Log::Error("AsyncTask: the worker did not end in time; left running");
        std::lock_guard lock(shared_->mutex);
        // Destroying a std::thread that is still joinable terminates the program, so the handle
        // must be given up here.
        if (shared_->thread.joinable()) shared_->thread.detach();
    }
}

bool AsyncTask::RunAsync(Action action) {
    if (!action) {
        km::Log::Warning("AsyncTask.RunAsync: empty action refused");
        return false;
    }
    {
        std::lock_guard lock(shared_->mutex);
        // Checked under the lock that Quit holds while it queues the end item, so no accepted
        // action can land behind the end and be lost.
        if (shared_->quitting) return false;
        shared_->queue.push_back({std::move(action), false});
    }
    shared_->wake.notify_one();
    // In lockstep the caller waits (bounded) for the action, so what it changes is seen at the
    // same point of the frame on every run.
    if (S().lockstep && !IsWorkerThread() && !WaitIdle(kLockstepWait))
        km::Log::Error("AsyncTask.RunAsync: the worker did not finish in time (lockstep)");
    // Also true after a lockstep timeout: the action was accepted and still runs later.
    return true;
}

void AsyncTask::SetLockstep(bool on) {
    S().lockstep = on;
}

bool AsyncTask::Lockstep() {
    return S().lockstep;
}

void AsyncTask::Quit() {
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->quitting) return;
        shared_->quitting = true;
        // Goes to the back of the queue: with A and B waiting, the worker runs A, then B, then
        // stops.
        shared_->queue.push_back({nullptr, true});
    }
    shared_->wake.notify_one();
}

bool AsyncTask::IsQuitting() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->quitting;
}

QueuePoolState AsyncTask::State() const {
    return shared_->state.load();
}

bool AsyncTask::IsWorkerThread() const {
    // The mutex is not recursive, so call this before locking it, as Join and WaitIdle do.
    std::lock_guard lock(shared_->mutex);
    return shared_->workerId == std::this_thread::get_id();
}

bool AsyncTask::Join(std::chrono::milliseconds timeout) {
    if (IsWorkerThread()) {
        km::Log::Error("AsyncTask.Join: called on the worker thread; refused");
        return false;
    }
    std::thread toJoin;
    {
        std::unique_lock lock(shared_->mutex);
        // The predicate is tested before waiting, so a worker that finished earlier is noticed
        // although its signal has passed.
        if (!shared_->changed.wait_for(lock, timeout, [&] { return shared_->finished; })) return false;
        // Taken out under the lock, so of two callers only one joins; the other finds nothing
        // joinable and still returns true.
        if (shared_->thread.joinable()) toJoin = std::move(shared_->thread);
    }
    if (toJoin.joinable()) toJoin.join();
    return true;
}

bool AsyncTask::WaitIdle(std::chrono::milliseconds timeout) {
    if (IsWorkerThread()) {
        km::Log::Error("AsyncTask.WaitIdle: called on the worker thread; refused");
        return false;
    }
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(
        lock, timeout, [&] { return shared_->finished || (shared_->queue.empty() && !shared_->running); });
}

void AsyncTask::PostToMainThread(Action action) {
    if (!action) return;
    Poster poster;
    {
        std::lock_guard lock(Posts().mutex);
        if (!Posts().poster) {
            Posts().pending.push_back(std::move(action));
            return;
        }
        // Copied so that the call below happens unlocked; a poster that posts again would
        // otherwise lock the same mutex twice.
        poster = Posts().poster;
    }
    poster(std::move(action));
}

void AsyncTask::SetMainThreadPoster(Poster poster) {
    std::vector<Action> waiting;
    {
        std::lock_guard lock(Posts().mutex);
        Posts().poster = std::move(poster);
        // With an empty poster nothing is taken, and waiting actions stay for
        // DrainMainThreadPosts.
        if (Posts().poster) waiting.swap(Posts().pending);
    }
    // Actions posted before the queue existed keep their order ahead of later ones.
    for (auto& a : waiting)
        PostToMainThread(std::move(a));
}

int AsyncTask::DrainMainThreadPosts() {
    std::vector<Action> batch;
    {
        std::lock_guard lock(Posts().mutex);
        // Actions posted while this batch runs go to the emptied list and wait for the next drain,
        // so one that reposts itself cannot keep the loop going.
        batch.swap(Posts().pending);
    }
    for (auto& a : batch)
        Work(a, "AsyncTask.DrainMainThreadPosts");
    return static_cast<int>(batch.size());
}
