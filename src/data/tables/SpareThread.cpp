#include "data/tables/SpareThread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "data/tables/SpinThenWait.h"
#include "engine/core/Resettable.h"

namespace tabfile {

// The spare threads and the work handed to them. `queue` holds work handed over and not taken
// yet; a thread takes it and marks it begun under the mutex, and a caller takes it back under the
// same mutex, so the work is begun by exactly one of them. Work is handed over only while a
// thread is free for it: no more than kCount - busy pieces wait in the queue.
struct SpareThreadState {
    std::mutex mutex;
    std::condition_variable wake;  // the threads wait for work, or to stop
    std::condition_variable done;  // callers wait for work begun on a thread
    std::vector<SpareThread*> queue;
    int busy = 0;  // threads running work
    bool stop = false;
    std::vector<std::thread> threads;

    SpareThreadState() = default;
    SpareThreadState(const SpareThreadState&) = delete;
    SpareThreadState& operator=(const SpareThreadState&) = delete;
    ~SpareThreadState() { Stop(); }

    // With the mutex held.
    void StartLocked() {
        if (!threads.empty()) return;
        for (int i = 0; i < SpareThread::kCount; ++i) {
            try {
                threads.emplace_back([this] { Run(); });
            } catch (const std::system_error&) {
                break;  // fewer threads (none: every caller runs its own work)
            }
        }
    }

    // With the mutex held: true when one more piece of work would find a free thread.
    bool FreeLocked() const {
        return static_cast<int>(queue.size()) + busy < static_cast<int>(threads.size());
    }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !queue.empty(); });
            if (stop) return;  // work still in the queue is taken back by its callers
            SpareThread* work = queue.front();
            queue.erase(queue.begin());
            auto waiting = SpareThread::Stage::Waiting;
            if (!work->stage_.compare_exchange_strong(waiting, SpareThread::Stage::OnSpare)) continue;
            ++busy;
            lock.unlock();
            work->work_();
            lock.lock();
            // The last touch of `work`: its caller may drop it as soon as it sees Done.
            work->stage_.store(SpareThread::Stage::Done, std::memory_order_release);
            --busy;
            done.notify_all();
        }
    }

    // Ends the threads after the work they run, and joins them; the next use starts new ones.
    void Stop() {
        {
            std::lock_guard lock(mutex);
            if (threads.empty()) return;
            stop = true;
        }
        wake.notify_all();
        for (std::thread& t : threads)
            t.join();
        std::lock_guard lock(mutex);
        threads.clear();
        stop = false;
    }
};

namespace {

SpareThreadState& State() {
    static km::Resettable<SpareThreadState> state("tabfile::SpareThread", km::ResetLayer::Core,
                                                  [](SpareThreadState& s) { s.Stop(); });
    return *state;
}

// How long a caller whose work runs on a spare thread checks for its end before it sleeps.
constexpr auto kSpinFor = std::chrono::microseconds(50);

}  // namespace

SpareThread::SpareThread(std::function<void()> work) : work_(std::move(work)) {
    SpareThreadState& s = State();
    {
        std::lock_guard lock(s.mutex);
        s.StartLocked();
        if (s.FreeLocked()) {
            s.queue.push_back(this);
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
    std::erase(s.queue, this);
    return stage_.compare_exchange_strong(waiting, Stage::OnCaller);
}

void SpareThread::WaitDone() {
    SpareThreadState& s = State();
    SpinThenWait(s.mutex, s.done, kSpinFor,
                 [&] { return stage_.load(std::memory_order_acquire) == Stage::Done; });
}

}  // namespace tabfile
