#pragma once
// Routines: C++20 coroutines hosted by a GameObject.
//
//   km::Routine Blink(km::Handle<km::GameObject> target) {
//       for (int i = 0; i < 3; ++i) {
//           co_await km::WaitSeconds{0.5};
//           if (auto* t = target.Get()) t->SetActive(!t->IsActiveSelf());
//       }
//   }
//   km::RoutineHandle h = km::Routines::Start(hostObject, Blink(target), "blink");
//   // inside a component: km::Routines::Start(GetGameObject(), Blink(target), "blink");
//
// Rules:
//   - Start runs the body at once, inside the call, up to its first co_await.
//   - A wait for the next frame, n frames, seconds (game time), real seconds, a predicate
//     (evaluated once per frame), an async operation (IsDone read once per frame) or another
//     routine begun in frame N is first checked in the routine phase of frame N+1, even with a
//     delay of 0. WaitEndOfFrame resumes at the end of the same frame (begun while end-of-frame
//     waits are being resumed: at the end of the next frame). Seconds count on the frame clock,
//     begun inside a fixed step too, as every delayed call does (engine/loop/FrameLoop.h).
//   - Routines resume only in the routine phase (and the end-of-frame phase), in start order.
//   - Deactivating the host (or an ancestor) or destroying it stops its routines; disabling a
//     component does not. Starting on an inactive or destroyed object is refused with one log
//     line (a null handle comes back and the routine never runs).
//   - Stopping: by handle, by host and name, or all of a host. Stopping is null-safe and
//     idempotent; a routine that stops itself runs on to its next co_await and ends there.
//   - A stopped routine's frame is destroyed (its locals' destructors run).
//   - A wait condition (a predicate, an operation's IsDone) may destroy or deactivate the host
//     or stop its own routine: the routine ends once the check has returned, never under it.
// Waiting routines cost no heap allocation per frame.

#include <coroutine>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/core/AsyncOperation.h"
#include "engine/core/SlotMap.h"

namespace km {

class GameObject;

class Routine {
public:
    struct promise_type {
        SlotId id;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine that was never started is destroyed without running.
    ~Routine() {
        if (h_) h_.destroy();
    }
    bool IsValid() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

// Generation-checked reference to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(SlotId id) : id_(id) {}
    bool IsNull() const { return id_.IsNull(); }
    SlotId Id() const { return id_; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
    SlotId id_;
};

enum class WaitKind : uint8_t { None, Frames, Seconds, RealSeconds, Predicate, Async, Routine, EndOfFrame };

// What a suspended routine waits for (filled in by the awaitables below).
struct WaitSpec {
    WaitKind kind = WaitKind::None;
    int frames = 1;
    double seconds = 0;
    bool (*predicate)(void*) = nullptr;
    void* context = nullptr;
    const AsyncOperation* operation = nullptr;
    SlotId routine;
};

class Routines {
public:
    // Starts `routine` on `host` (see the rules above). `name` is for StopByName.
    static RoutineHandle Start(GameObject* host, Routine routine, std::string_view name = {});
    static void Stop(RoutineHandle handle);
    static void StopByName(GameObject* host, std::string_view name);
    static void StopAll(GameObject* host);
    static bool IsRunning(RoutineHandle handle);
    static size_t RunningCount();

    // Frame loop: the routine phase and the end-of-frame phase.
    static void RunFrame();
    static void RunEndOfFrame();

    // Routines `host` hosts now.
    static int HostedCount(const GameObject* host);

    // Engine internal: records what the routine `id` waits for (called by the awaitables).
    static void SetWait(SlotId id, const WaitSpec& spec);

    static void Reset();
};

// ---- awaitables ----
namespace detail {
inline WaitSpec FrameWait(WaitKind kind, int frames) {
    WaitSpec w;
    w.kind = kind;
    w.frames = frames;
    return w;
}
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const {
        Routines::SetWait(h.promise().id, detail::FrameWait(WaitKind::Frames, 1));
    }
};

// n frames (n < 1 counts as 1): begun in frame N, resumes in frame N + n.
struct WaitFrames : detail::WaitBase {
    int frames = 1;
    explicit WaitFrames(int n) : frames(n) {}
    void await_suspend(Routine::Handle h) const {
        Routines::SetWait(h.promise().id, detail::FrameWait(WaitKind::Frames, frames < 1 ? 1 : frames));
    }
};

// Seconds of game time (scaled; time scale 0 holds it).
struct WaitSeconds : detail::WaitBase {
    double seconds = 0;
    explicit WaitSeconds(double s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const {
        WaitSpec w;
        w.kind = WaitKind::Seconds;
        w.seconds = seconds;
        Routines::SetWait(h.promise().id, w);
    }
};

// Seconds of real time (unscaled).
struct WaitRealSeconds : detail::WaitBase {
    double seconds = 0;
    explicit WaitRealSeconds(double s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const {
        WaitSpec w;
        w.kind = WaitKind::RealSeconds;
        w.seconds = seconds;
        Routines::SetWait(h.promise().id, w);
    }
};

// Until pred() returns true; evaluated once per frame in the routine phase.
template <class F>
struct WaitUntil : detail::WaitBase {
    F pred;
    explicit WaitUntil(F f) : pred(std::move(f)) {}
    static bool Call(void* self) { return static_cast<bool>(static_cast<WaitUntil*>(self)->pred()); }
    void await_suspend(Routine::Handle h) {
        WaitSpec w;
        w.kind = WaitKind::Predicate;
        w.predicate = &WaitUntil::Call;
        w.context = this;
        Routines::SetWait(h.promise().id, w);
    }
};

// Until the operation is done. The shared_ptr form keeps the operation alive while waiting; the
// reference form leaves its lifetime to the caller.
struct WaitAsync : detail::WaitBase {
    std::shared_ptr<const AsyncOperation> keep;
    const AsyncOperation* op = nullptr;
    explicit WaitAsync(std::shared_ptr<const AsyncOperation> o) : keep(std::move(o)), op(keep.get()) {}
    explicit WaitAsync(const AsyncOperation& o) : op(&o) {}
    void await_suspend(Routine::Handle h) const {
        WaitSpec w;
        w.kind = WaitKind::Async;
        w.operation = op;
        Routines::SetWait(h.promise().id, w);
    }
};

// Until the other routine has ended (finished or stopped).
struct WaitRoutine : detail::WaitBase {
    RoutineHandle other;
    explicit WaitRoutine(RoutineHandle r) : other(r) {}
    void await_suspend(Routine::Handle h) const {
        WaitSpec w;
        w.kind = WaitKind::Routine;
        w.routine = other.Id();
        Routines::SetWait(h.promise().id, w);
    }
};

// Until the end of the current frame.
struct WaitEndOfFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const {
        Routines::SetWait(h.promise().id, detail::FrameWait(WaitKind::EndOfFrame, 0));
    }
};

}  // namespace km
