#pragma once
// The game's one background worker thread.
//
// Actions handed to RunAsync run on the worker one at a time, in the order they were accepted.
// An action offered while another runs is queued behind it, never dropped. After Quit no action
// is accepted any more; the actions accepted before it still run, then the thread ends.
//
// Threads: RunAsync, Quit, State and PostToMainThread may be called from any thread, the worker
// included. Join and WaitIdle are for the main thread (or a test); called on the worker they
// refuse with a log line, since the worker can never wait for itself.
//
// Ending: the main thread's quit path quits the worker (after the quit save) and joins it,
// bounded; the process exit and the service registry's reset quit and join it too (bounded),
// whether or not a quit save ran.
//
// Work that must come back to the main thread goes through PostToMainThread. The main-thread
// queue installs its poster with SetMainThreadPoster; until it does, posted actions wait in a
// list of their own and run, in posting order, when the main thread calls DrainMainThreadPosts.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

enum class QueuePoolState { Working = 1, Eagering = 2 };

class AsyncTask {
public:
    using Action = std::function<void()>;
    using Poster = std::function<void(Action)>;

    static constexpr int maxThreads = 1;

    // The process's worker (created, and its thread started, on first use). Reset by the service
    // registry: the old worker is quit and joined (bounded) and a fresh one is made on next use.
    static AsyncTask& Instance();
    // The process's worker when it was made already, else null (never makes one).
    static AsyncTask* InstanceIfMade();

    AsyncTask();
    ~AsyncTask();
    AsyncTask(const AsyncTask&) = delete;
    AsyncTask& operator=(const AsyncTask&) = delete;

    // Queues the action. True when it was accepted (it will run); false for an empty action or
    // after Quit, in which case nothing runs.
    bool RunAsync(Action action);
    // Asks the worker to end after the actions already accepted. Only enqueues the end, so it is
    // safe from inside an action. Idempotent.
    void Quit();
    bool IsQuitting() const;
    // Working while an action runs, Eagering otherwise.
    QueuePoolState State() const;

    // Waits until the thread has ended (call Quit first) and joins it. False when the timeout
    // ran out (the thread is then left to finish on its own) or when called on the worker.
    bool Join(std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // Waits until no action is queued or running (or the thread has ended). False on timeout or
    // on the worker. The main-thread queue waits like this before each drain in headless runs.
    bool WaitIdle(std::chrono::milliseconds timeout);
    // Test hook: WaitIdle with a generous bound.
    bool WaitIdleForTests(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        return WaitIdle(timeout);
    }

    // True on the worker thread.
    bool IsWorkerThread() const;

    // Lockstep (headless runs): RunAsync called off the worker returns only once the worker is
    // idle again (bounded; an overrun is one error line), so state the action changes is in place
    // before the caller's frame goes on, the same on every run. Results posted to the main thread
    // are still drained in the next frame. Off by default and after a reset.
    static void SetLockstep(bool on);
    static bool Lockstep();

    // Brings an action to the main thread through the installed poster (see the header note).
    static void PostToMainThread(Action action);
    // Installs the main thread's poster; an empty poster restores the default list.
    static void SetMainThreadPoster(Poster poster);
    // Runs the actions posted to the default list, in order. Main thread. Returns how many ran.
    static int DrainMainThreadPosts();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};
