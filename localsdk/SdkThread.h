#pragma once
// The local SDK's own thread: tasks run on it one at a time, now (Post) or once its clock
// reaches a due time (At), equal due times in the order they were set.
//
// Two clocks. Lockstep (headless runs and tests): the clock is the real time the main thread
// gives it at the start of every frame (Tick), and Tick returns only once everything due has
// run, so callbacks come in the same frames on every run. Free-running (thread tests): the clock
// is the machine's steady clock, in seconds since the thread started, and nothing waits.
//
// The destructor ends the thread after the task running at that moment; tasks not run yet are
// dropped.

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace localsdk {

class SdkThread {
public:
    using Task = std::function<void()>;

    explicit SdkThread(bool lockstep);
    ~SdkThread();
    SdkThread(const SdkThread&) = delete;
    SdkThread& operator=(const SdkThread&) = delete;

    // Runs the task at due time `due` on the thread's clock. Any thread.
    void At(double due, Task task);
    double Now() const;
    // Lockstep only: sets the clock and waits until everything due has run. Main thread.
    void Tick(double now);
    bool IsSdkThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void Loop();
    bool DueLocked() const;

    const bool lockstep_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::multimap<std::pair<double, uint64_t>, Task> tasks_;
    uint64_t seq_ = 0;
    double clock_ = 0;
    bool busy_ = false;
    bool stop_ = false;
    std::chrono::steady_clock::time_point start_;
    std::thread thread_;
};

}  // namespace localsdk
