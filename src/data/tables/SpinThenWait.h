#pragma once
// SpinThenWait: waits for something another thread does shortly, by checking for it for a while
// (a wake-up from sleep takes tens of microseconds here, and giving the processor up with a yield
// on a busy machine may not get it back for milliseconds), then by sleeping on `wake` under
// `mutex`. Whoever makes `done()` true notifies `wake` with `mutex` held (or after holding it),
// so that a waiter that checked under the mutex cannot miss it.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tabfile {

template <class Done>
void SpinThenWait(std::mutex& mutex, std::condition_variable& wake, std::chrono::microseconds spinFor,
                  Done&& done) {
    const auto until = std::chrono::steady_clock::now() + spinFor;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            std::unique_lock lock(mutex);
            wake.wait(lock, done);
            return;
        }
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

}  // namespace tabfile
