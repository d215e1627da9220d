#pragma once
// SpareThread: runs one piece of work beside the caller, on the process's spare thread, or on the
// caller's thread when the spare thread has not begun it by the time the caller asks for the
// result. A busy machine may wake the spare thread late; the caller then does the work itself
// instead of waiting for it.
//
//   SpareThread hash([&] { digest = Md5Hex(body); });  // may begin at once on the spare thread
//   ok = ReadRows(body);                                // meanwhile, on the caller's thread
//   hash.Finish();                                      // the digest is there when this returns
//
// Whatever the work touches belongs to it until Finish() returns. The work is never left running
// past its SpareThread: Finish() or the destructor, which does not start work the spare thread
// has not begun (on an early return or an exception), waits for work it has.
//
// The spare thread is made on first use (or by Prepare()) and then waits for work until the
// process ends or the service registry's reset (Core layer) stops and joins it; so only the
// first SpareThread of a process pays for starting a thread. It runs one piece of work at a time:
// work handed over while it has some is left to its caller. Any thread may hand over work.

#include <atomic>
#include <functional>

namespace tabfile {

class SpareThread {
public:
    explicit SpareThread(std::function<void()> work);
    SpareThread(const SpareThread&) = delete;
    SpareThread& operator=(const SpareThread&) = delete;
    ~SpareThread();

    // Runs the work here unless the spare thread has begun it, else waits for it. Once only.
    void Finish();

    // Starts the spare thread now if it is not running yet, so that the first work handed over
    // does not wait for a thread to start. Optional.
    static void Prepare();

    enum class Stage : int { Waiting, OnSpare, OnCaller, Done };

private:
    friend struct SpareThreadState;

    // The caller's side of Finish() and of the destructor: takes the work back unless the spare
    // thread has begun it; true when the caller is to run it.
    bool TakeBack();
    void WaitDone();

    std::function<void()> work_;
    std::atomic<Stage> stage_{Stage::Waiting};
    bool handedOver_ = false;
    bool finished_ = false;
};

}  // namespace tabfile
