#include "data/tables/SpareThread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Resettable.h"

namespace tabfile {

// The spare thread and the one piece of work handed to it. `slot` is work handed over and not
// taken yet; the thread takes it and marks it begun under the mutex, and a caller takes it back
// under the same mutex, so the work is begun by exactly one of them.
struct SpareThreadState {
    std::mutex mutex;
    std::condition_variable wake;  // the thread waits for work, or to stop
    std::condition_variable done;  // callers wait for work begun on the thread
    SpareThread* slot = nullptr;
    bool busy = false;  // the thread runs work
    bool stop = false;
    std::thread thread;

    SpareThreadState() = default;
    SpareThreadState(const SpareThreadState&) = delete;
    SpareThreadState& operator=(const SpareThreadState&) = delete;
    ~SpareThreadState() { Stop(); }

    // With the mutex held.
    void StartLocked() {
        if (thread.joinable()) return;
        try {
            thread = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            // No thread: every caller runs its own work.
        }
    }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || slot != nullptr; });
            if (stop) return;  // work still in the slot is taken back by its caller
            SpareThread* work = std::exchange(slot, nullptr);
            auto waiting = SpareThread::Stage::Waiting;
            if (!work->stage_.compare_exchange_strong(waiting, SpareThread::Stage::OnSpare)) continue;
            busy = true;
            lock.unlock();
            work->work_();
            lock.lock();
            // The last touch of `work`: its caller may drop it as soon as it sees Done.
            work->stage_.store(SpareThread::Stage::Done, std::memory_order_release);
            busy = false;
            done.notify_all();
        }
    }

    // Ends the thread after the work it runs, and joins it; the next use starts a new one.
    void Stop() {
        {
            std::lock_guard lock(mutex);
            if (!thread.joinable()) return;
            stop = true;
        }
        wake.notify_all();
        thread.join();
        std::lock_guard lock(mutex);
        stop = false;
    }
};

namespace {

SpareThreadState& State() {
    static km::Resettable<SpareThreadState> state("tabfile::SpareThread", km::ResetLayer::Core,
                                                  [](SpareThreadState& s) { s.Stop(); });
    return *state;
}

// How long a caller whose work runs on the spare thread checks for its end before it sleeps: a
// wake-up takes tens of microseconds here, and giving the processor up (a yield) on a busy
// machine may not get it back for milliseconds.
constexpr auto kSpinFor = std::chrono::microseconds(50);

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

}  // namespace

SpareThread::SpareThread(std::function<void()> work) : work_(std::move(work)) {
    SpareThreadState& s = State();
    {
        std::lock_guard lock(s.mutex);
        s.StartLocked();
        if (s.thread.joinable() && s.slot == nullptr && !s.busy) {
            s.slot = this;
            handedOver_ = true;
        }
    }
    if (handedOver_) s.wake.notify_one();
}

SpareThread::~SpareThread() {
    if (finished_) return;
    finished_ = true;
    if (!TakeBack()) WaitDone();
}

void SpareThread::Finish() {
    if (finished_) return;
    finished_ = true;
    if (TakeBack()) {
        work_();
        stage_.store(Stage::Done, std::memory_order_release);
        return;
    }
    WaitDone();
}

void SpareThread::Prepare() {
    SpareThreadState& s = State();
    std::lock_guard lock(s.mutex);
    s.StartLocked();
}

bool SpareThread::TakeBack() {
    auto waiting = Stage::Waiting;
    if (!handedOver_) return stage_.compare_exchange_strong(waiting, Stage::OnCaller);
    SpareThreadState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.slot == this) s.slot = nullptr;
    return stage_.compare_exchange_strong(waiting, Stage::OnCaller);
}

void SpareThread::WaitDone() {
    const auto until = std::chrono::steady_clock::now() + kSpinFor;
    while (stage_.load(std::memory_order_acquire) != Stage::Done) {
        if (std::chrono::steady_clock::now() > until) {
            SpareThreadState& s = State();
            std::unique_lock lock(s.mutex);
            s.done.wait(lock, [&] { return stage_.load(std::memory_order_acquire) == Stage::Done; });
            return;
        }
        Pause();
    }
}

}  // namespace tabfile
