#pragma once
// Timers: delayed calls and calls that wait for a condition, stepped once per frame in the
// routine phase (after the routines), with generation-checked handles.
//
//   km::TimerHandle t = km::Timers::DelayedCall([] { ... }, 2.0);        // 2 s of game time
//   km::Timers::DelayedCall([] { ... }, 1.0, someObject);                // dies with someObject
//   km::Timers::WaitCallUntil([] { return ready; }, [] { ... });
//   km::Timers::DestroyAfter(someObject, 2.0);  // GameObject::Destroy once 2 s of game time passed
//   km::Timers::Cancel(t);   // null-safe and idempotent; after the call fired it does nothing
//
// Rules: delays follow the frame loop's delayed-call rule (engine/loop/FrameLoop.h): a timer
// never fires inside the call that made it; at the earliest in the next frame's timer phase,
// even with a delay of 0. A game-time timer is due when Time::Reached(FrameGameTime(), start +
// delay), start being the frame's game time when it was made, inside a fixed step too (time
// scale 0 holds it); a real-time one uses RealTime(). The predicate of
// WaitCallUntil is evaluated once per frame from the next frame on; the callback runs once, in
// the first frame it returns true. A timer with an owner is dropped without a call once the
// owner is destroyed; a timer without one outlives every scene. Timers fire in creation order; a
// callback may make or cancel timers freely (new ones wait for a later frame).

#include <cstddef>
#include <functional>

#include "engine/core/SlotMap.h"

namespace km {

class GameObject;

class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(SlotId id) : id_(id) {}
    bool IsNull() const { return id_.IsNull(); }
    SlotId Id() const { return id_; }
    friend bool operator==(const TimerHandle&, const TimerHandle&) = default;

private:
    SlotId id_;
};

class Timers {
public:
    static TimerHandle DelayedCall(std::function<void()> callback, double seconds,
                                   GameObject* owner = nullptr);
    static TimerHandle DelayedCallRealtime(std::function<void()> callback, double seconds,
                                           GameObject* owner = nullptr);
    static TimerHandle WaitCallUntil(std::function<bool()> predicate, std::function<void()> callback,
                                     GameObject* owner = nullptr);
    // A delayed call of GameObject::Destroy(obj) owned by obj; 0 seconds or less destroys now
    // (a null handle comes back then, as for a destroyed object).
    static TimerHandle DestroyAfter(GameObject* obj, double seconds);
    static void Cancel(TimerHandle handle);
    // True until the timer fired, was cancelled or died with its owner.
    static bool IsPending(TimerHandle handle);
    static size_t PendingCount();

    // Frame loop: the timer phase.
    static void RunFrame();
    static void Reset();
};

}  // namespace km
