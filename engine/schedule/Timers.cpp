/*
 * Holds delayed calls as records that a once-per-frame pass checks in creation order. The
 * scheduling functions fill in a record and hand it to Add, which ties it to its owner and stamps
 * the frame; RunFrame later drops it, keeps it or fires it. A record is removed before its
 * callback runs, so the callback can add or cancel timers freely. Cancelling removes the record at
 * once, except while its predicate is executing, when it is only marked.
 */
#include "engine/schedule/Timers.h"

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/PhaseList.h"
#include "engine/core/Resettable.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace km {
namespace {

enum class TimerKind : uint8_t { Game, Real, Until };

struct TimerRec {
    TimerKind kind = TimerKind::Game;
    std::function<void()> callback;
    std::function<bool()> predicate;
    // Deadline on the game clock or the real clock by kind; not used for Until.
    double due = 0;
    int64_t beginFrame = 0;
    // Tells a timer made without an owner from one whose owner no longer resolves; only the latter
    // is dropped.
    bool owned = false;
    Handle<GameObject> owner;
    bool running = false;    // its predicate is being evaluated
    bool cancelled = false;  // cancelled while running
};

struct TimerState {
    // Each record has its own allocation: a predicate may add timers while it runs.
    SlotMap<std::unique_ptr<TimerRec>> recs;
    // Creation order. A cancelled timer's id stays until the next RunFrame finds no record for it.
    PhaseList<SlotId> order;

    TimerState() { order.Reserve(256); }
};

TimerState& State() {
    // Cleared in place: handles given out before a reset stay stale.
    static Resettable<TimerState> state("km.schedule.timers", ResetLayer::Systems,
                                        [](TimerState&) { Timers::Reset(); });
    return *state;
}

TimerRec* Rec(SlotId id) {
    auto* p = State().recs.Get(id);
    return p ? p->get() : nullptr;
}

// Shared last step of the scheduling functions. An owner that is already destroyed means nothing
// is stored and a null handle comes back.
TimerHandle Add(std::unique_ptr<TimerRec> rec, GameObject* owner) {
    if (owner) {
        if (!owner->IsAlive()) {
            Log::Error("Timers: the owner of a delayed call is already destroyed; not scheduled");
            return {};
        }
        rec->owned = true;
        rec->owner = owner->GetHandle();
    }
    rec->beginFrame = Time::FrameCount();
    auto& s = State();
    SlotId id = s.recs.Emplace(std::move(rec));
    s.order.Add(id);
    return TimerHandle(id);
}

}  // namespace

TimerHandle Timers::DelayedCall(std::function<void()> callback, double seconds, GameObject* owner) {
    if (!callback) {
        Log::Error("Timers: DelayedCall without a callback");
        return {};
    }
    auto rec = std::make_unique<TimerRec>();
    rec->callback = std::move(callback);
    // Made at game time 12.0 with a delay of 2.0, the call is due at 14.0.
    rec->due = Time::FrameGameTime() + seconds;
    return Add(std::move(rec), owner);
}

TimerHandle Timers::DelayedCallRealtime(std::function<void()> callback, double seconds, GameObject* owner) {
    if (!callback) {
        Log::Error("Timers: DelayedCallRealtime without a callback");
        return {};
    }
    auto rec = std::make_unique<TimerRec>();
    rec->kind = TimerKind::Real;
    rec->callback = std::move(callback);
    rec->due = Time::RealTime() + seconds;
    return Add(std::move(rec), owner);
}

TimerHandle Timers::WaitCallUntil(std::function<bool()> predicate, std::function<void()> callback,
                                  GameObject* owner) {
    if (!predicate || !callback) {
        Log::Error("Timers: WaitCallUntil needs a predicate and a callback");
        return {};
    }
    auto rec = std::make_unique<TimerRec>();
    rec->kind = TimerKind::Until;
    rec->predicate = std::move(predicate);
    rec->callback = std::move(callback);
    return Add(std::move(rec), owner);
}

// The callback captures a handle instead of the pointer, since the object may be gone by then.
// Passing obj as the owner also drops the timer if the object is destroyed earlier.
TimerHandle Timers::DestroyAfter(GameObject* obj, double seconds) {
    if (!obj || !obj->IsAlive()) return {};
    if (seconds <= 0) {
        GameObject::Destroy(obj);
        return {};
    }
    Handle<GameObject> h = obj->GetHandle();
    return DelayedCall([h] { GameObject::Destroy(h.Get()); }, seconds, obj);
}

void Timers::Cancel(TimerHandle handle) {
    TimerRec* r = Rec(handle.Id());
    if (!r) return;
    // Removing the record now would destroy the predicate while it is still executing, so RunFrame
    // removes it after the predicate returns.
    if (r->running) {
        r->cancelled = true;
        return;
    }
    State().recs.Remove(handle.Id());
}

bool Timers::IsPending(TimerHandle handle) {
    TimerRec* r = Rec(handle.Id());
    return r && !r->cancelled;
}

// Counts records, so a timer whose owner has died is included until RunFrame drops it.
size_t Timers::PendingCount() {
    return State().recs.Size();
}

void Timers::RunFrame() {
    auto& s = State();
    const int64_t frame = Time::FrameCount();
    s.order.ForEachRemoving([&](SlotId id) {
        TimerRec* r = Rec(id);
        if (!r) return true;
        // Also holds back timers that a callback adds during this pass, because they carry the
        // current frame.
        if (r->beginFrame >= frame) return false;
        // Checked before the due time and the predicate, so neither callable runs once the owner
        // is gone.
        if (r->owned && !r->owner.Get()) {
            s.recs.Remove(id);
            return true;
        }
        bool due = false;
        switch (r->kind) {
            case TimerKind::Game:
                due = Time::Reached(Time::FrameGameTime(), r->due);
                break;
            case TimerKind::Real:
                due = Time::Reached(Time::RealTime(), r->due);
                break;
            case TimerKind::Until:
                r->running = true;
                due = r->predicate();
                // Looked up again because the predicate may have added timers to the slot map.
                r = Rec(id);
                r->running = false;
                // A cancel from inside the predicate wins even if it returned true.
                if (r->cancelled) {
                    s.recs.Remove(id);
                    return true;
                }
                break;
        }
        if (!due) return false;
        // The record goes before the call, so the callback sees it as fired (Cancel is a no-op).
        std::function<void()> callback = std::move(r->callback);
        s.recs.Remove(id);
        callback();
        return true;
    });
}

// Pending callbacks are discarded without being called.
void Timers::Reset() {
    auto& s = State();
    s.recs.Clear();
    s.order.Clear();
}

}  // namespace km
