#pragma once
// A gate that holds a worker action until the test opens it: the action calls Hold(), the test
// waits with WaitEntered() (the action is then running) and releases it with Open().

#include <condition_variable>
#include <mutex>

namespace km::test {

struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool entered = false;
    bool open = false;
    void Hold() {
        std::unique_lock l(m);
        entered = true;
        cv.notify_all();
        cv.wait(l, [&] { return open; });
    }
    void WaitEntered() {
        std::unique_lock l(m);
        cv.wait(l, [&] { return entered; });
    }
    void Open() {
        std::lock_guard l(m);
        open = true;
        cv.notify_all();
    }
};

}  // namespace km::test
