#pragma once
// SpareThread: runs one piece of work beside the caller, on one of the process's spare threads,
// or on the caller's thread when no spare thread has begun it by the time the caller asks for the
// result. A busy machine may wake a spare thread late; the caller then does the work itself
// instead of waiting for it.
//
//   SpareThread hash([&] { digest = Md5Hex(body); });  // may begin at once on a spare thread
//   ok = ReadRows(body);                                // meanwhile, on the caller's thread
//   hash.Finish();                                      // the digest is there when this returns
//
// Whatever the work touches belongs to it until Finish() returns. The work is never left running
// past its SpareThread: Finish() or the destructor, which does not start work no spare thread
// has begun (on an early return or an exception), waits for work one has.
//
// The kCount spare threads are made on first use (or by Prepare()) and then wait for work until
// the process ends or the service registry's reset (Core layer) stops and joins them; so only the
// first SpareThread of a process pays for starting threads. Each runs one piece of work at a
// time: work handed over while every thread has some (running or waiting for it) is left to its
// caller. Any thread may hand over work.

#include <atomic>
#include <functional>

namespace tabfile {

class SpareThread {
public:
    explicit SpareThread(std::function<void()> work);
    SpareThread(const SpareThread&) = delete;
    SpareThread& operator=(const SpareThread&) = delete;
    ~SpareThread();

    // Runs the work here unless a spare thread has begun it, else waits for it. Once only.
    void Finish();

    // Starts the spare threads now if they are not running yet, so that the first work handed over
    // does not wait for a thread to start. Optional.
    static void Prepare();

    // The number of spare threads: two pieces of work can run beside their callers at once.
    static constexpr int kCount = 2;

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
