#include "localsdk/SdkThread.h"

namespace localsdk {

SdkThread::SdkThread(bool lockstep) : lockstep_(lockstep), start_(std::chrono::steady_clock::now()) {
    thread_ = std::thread([this] { Loop(); });
}

SdkThread::~SdkThread() {
    {
        std::lock_guard lock(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

double SdkThread::Now() const {
    if (!lockstep_) return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    std::lock_guard lock(lock_);
    return clock_;
}

void SdkThread::At(double due, Task task) {
    {
        std::lock_guard lock(lock_);
        tasks_.emplace(std::make_pair(due, seq_++), std::move(task));
    }
    wake_.notify_all();
}

bool SdkThread::DueLocked() const {
    if (tasks_.empty()) return false;
    const double now =
        lockstep_ ? clock_ : std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    return tasks_.begin()->first.first <= now + 1e-9;
}

void SdkThread::Tick(double now) {
    std::unique_lock lock(lock_);
    clock_ = now;
    wake_.notify_all();
    idle_.wait(lock, [this] { return stop_ || (!busy_ && !DueLocked()); });
}

void SdkThread::Loop() {
    std::unique_lock lock(lock_);
    while (!stop_) {
        if (DueLocked()) {
            auto it = tasks_.begin();
            Task task = std::move(it->second);
            tasks_.erase(it);
            busy_ = true;
            lock.unlock();
            task();
            lock.lock();
            busy_ = false;
            continue;
        }
        idle_.notify_all();
        if (!lockstep_ && !tasks_.empty()) {
            const double due = tasks_.begin()->first.first;
            wake_.wait_until(lock, start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                std::chrono::duration<double>(due)));
        } else {
            wake_.wait(lock);
        }
    }
    idle_.notify_all();
}

}  // namespace localsdk
