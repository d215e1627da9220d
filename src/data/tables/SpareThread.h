#pragma once
// SpareThread: runs one piece of work beside the caller, on a thread of its own, or on the
// caller's thread when the spare thread has not begun it by the time the caller asks for the
// result. A busy machine may start a new thread late; the caller then does the work itself
// instead of waiting for it.
//
//   SpareThread hash([&] { digest = Md5Hex(body); });  // may begin at once on the spare thread
//   ok = ReadRows(body);                                // meanwhile, on the caller's thread
//   hash.Finish();                                      // the digest is there when this returns
//
// Whatever the work touches belongs to it until Finish() returns. The thread is joined on every
// path: by Finish(), or by the destructor, which does not start work the thread has not begun
// (on an early return or an exception) but waits for work it has.

#include <atomic>
#include <functional>
#include <thread>

namespace tabfile {

class SpareThread {
public:
    explicit SpareThread(std::function<void()> work);
    SpareThread(const SpareThread&) = delete;
    SpareThread& operator=(const SpareThread&) = delete;
    ~SpareThread();

    // Runs the work here unless the spare thread has begun it, then joins the thread. Once only.
    void Finish();

private:
    // True for the one caller that gets to run the work.
    bool Claim() { return !claimed_.exchange(true, std::memory_order_acq_rel); }

    std::function<void()> work_;
    std::atomic<bool> claimed_{false};
    std::thread thread_;
};

}  // namespace tabfile
