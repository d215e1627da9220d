/*
 * Keeps each started coroutine in a record and resumes it from two frame phases. A co_await
 * reaches SetWait, which stores the condition in the record; RunFrame tests it through Ready and
 * resumes the body, while RunEndOfFrame serves the end-of-frame waits. While a body or its wait
 * check is on the stack the record is marked running, and a stop then only sets a flag that is
 * acted on once control has returned. Records are removed before their coroutine frames are
 * destroyed, because destructors in a frame can call back into these functions.
 */
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/PhaseList.h"
#include "engine/core/Resettable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneWorld.h"
#include "engine/schedule/Routine.h"
#include "engine/time/Time.h"

namespace km {
namespace {

struct RoutineRec {
    Routine::Handle coro;
    Handle<GameObject> host;
    std::string name;
    WaitSpec wait;
    // Frame in which the current wait began; Ready refuses the wait until a later frame.
    int64_t beginFrame = 0;
    int64_t untilFrame = 0;
    // Deadline on the game clock or the real clock, depending on the wait kind.
    double due = 0;
    // True while the body or its wait check is executing; the coroutine frame must not be
    // destroyed then.
    bool running = false;
    bool stopRequested = false;
};

struct RoutineState {
    // Records live in their own allocation so a routine started from inside another one's body
    // cannot move the running record.
    SlotMap<std::unique_ptr<RoutineRec>> recs;
    // Ids in start order. Stopping a routine leaves its id here, and the next pass drops it when
    // the record is not found.
    PhaseList<SlotId> order;
    // Used as a stack: a stop call appends above the current size and cuts back to it, so a nested
    // call made from a frame's destructor leaves the outer call's ids intact.
    std::vector<SlotId> scratch;
    std::unordered_map<uint64_t, int> hosted;  // host slot -> routines it hosts
    bool inEndOfFrame = false;

    RoutineState() {
        order.Reserve(128);
        scratch.reserve(32);
    }
};

RoutineState& State() {
    // Cleared in place: the reset destroys suspended frames, and old handles stay stale.
    static Resettable<RoutineState> state("km.schedule.routines", ResetLayer::Systems,
                                          [](RoutineState&) { Routines::Reset(); });
    return *state;
}

RoutineRec* Rec(SlotId id) {
    auto* p = State().recs.Get(id);
    return p ? p->get() : nullptr;
}

// The generation is part of the key, so an object reusing a slot gets its own count. Index 3 with
// generation 2 gives 0x0000000300000002.
uint64_t HostKey(SlotId host) {
    return (static_cast<uint64_t>(host.index) << 32) | host.generation;
}

void CountHost(SlotId host, int delta) {
    auto& hosted = State().hosted;
    auto it = hosted.try_emplace(HostKey(host), 0).first;
    it->second += delta;
    if (it->second <= 0) hosted.erase(it);
}

int HostedOn(SlotId host) {
    auto& hosted = State().hosted;
    auto it = hosted.find(HostKey(host));
    return it == hosted.end() ? 0 : it->second;
}

// A second call finds no record and returns, so the frame is destroyed once. The coroutine handle
// is copied out first because Remove frees the record.
void Finish(SlotId id) {
    auto& s = State();
    RoutineRec* r = Rec(id);
    if (!r) return;
    CountHost(r->host.Id(), -1);
    Routine::Handle coro = r->coro;
    r->coro = {};
    s.recs.Remove(id);  // the record goes first: destructors in the frame may start routines
    if (coro) coro.destroy();
}

void Resume(SlotId id) {
    RoutineRec* r = Rec(id);
    if (!r || r->running) return;
    r->running = true;
    // Cleared so that, after the resume, a kind other than None proves the body called SetWait
    // again.
    r->wait = WaitSpec{};
    Routine::Handle coro = r->coro;
    coro.resume();
    r = Rec(id);
    if (!r) return;
    r->running = false;
    // A body suspended by an awaitable that did not call SetWait leaves the kind at None, which
    // Ready never accepts, so the routine is ended instead of waiting forever.
    if (coro.done() || r->stopRequested || r->wait.kind == WaitKind::None) Finish(id);
}

bool Ready(const RoutineRec& r, int64_t frame) {
    // A wait begun in frame 10 is first tested in frame 11, even with a zero delay or when begun
    // earlier in this same pass.
    if (r.beginFrame >= frame) return false;
    switch (r.wait.kind) {
        case WaitKind::Frames:
            return frame >= r.untilFrame;
        case WaitKind::Seconds:
            return Time::Reached(Time::FrameGameTime(), r.due);
        case WaitKind::RealSeconds:
            return Time::Reached(Time::RealTime(), r.due);
        case WaitKind::Predicate:
            return r.wait.predicate(r.wait.context);
        case WaitKind::Async:
            return !r.wait.operation || r.wait.operation->IsDone();
        case WaitKind::Routine:
            // An id without a record means the other routine has ended; a null handle therefore
            // counts as ended too.
            return !Rec(r.wait.routine);
        case WaitKind::EndOfFrame:
        case WaitKind::None:
            return false;
    }
    return false;
}

}  // namespace

// Returning normally takes the coroutine to its final suspend point, so Resume sees done() and
// finishes it; the exception does not travel on into the frame loop.
void Routine::promise_type::unhandled_exception() {
    Log::Error("Routine: an exception left the routine body; the routine ends");
}

int Routines::HostedCount(const GameObject* host) {
    return host ? HostedOn(host->GetHandle().Id()) : 0;
}

// On refusal the coroutine frame dies with the by-value parameter, without having run. The
// returned handle can already be stale if the body ended before its first wait.
RoutineHandle Routines::Start(GameObject* host, Routine routine, std::string_view name) {
    if (!routine.IsValid()) {
        Log::Error("Routines: Start without a routine");
        return {};
    }
    if (!host || !host->IsAlive()) {
        Log::Errorf("Routines: cannot start '{}' on a destroyed object", name);
        return {};
    }
    if (!host->IsActiveInHierarchy()) {
        Log::Errorf("Routines: cannot start '{}' because object '{}' is inactive", name, host->GetName());
        return {};
    }
    // The scene tells us when a host leaves the active hierarchy or is destroyed.
    static const bool hooked = (SceneWorld::SetHostStoppedHook(&Routines::StopAll), true);
    (void)hooked;
    auto& s = State();
    auto rec = std::make_unique<RoutineRec>();
    rec->coro = routine.Release();
    rec->host = host->GetHandle();
    rec->name = name;
    rec->beginFrame = Time::FrameCount();
    SlotId id = s.recs.Emplace(std::move(rec));
    // Must precede the first resume: the awaitables read this id from the promise to call SetWait.
    Rec(id)->coro.promise().id = id;
    CountHost(host->GetHandle().Id(), +1);
    // Added before the body runs, so routines started from inside it come later in the order.
    s.order.Add(id);
    Resume(id);
    return RoutineHandle(id);
}

void Routines::SetWait(SlotId id, const WaitSpec& spec) {
    RoutineRec* r = Rec(id);
    if (!r) return;
    r->wait = spec;
    const int64_t frame = Time::FrameCount();
    r->beginFrame = frame;
    switch (spec.kind) {
        case WaitKind::Frames:
            // Three frames begun in frame 10 give 13.
            r->untilFrame = frame + (spec.frames < 1 ? 1 : spec.frames);
            break;
        case WaitKind::Seconds:
            r->due = Time::FrameGameTime() + spec.seconds;
            break;
        case WaitKind::RealSeconds:
            r->due = Time::RealTime() + spec.seconds;
            break;
        case WaitKind::EndOfFrame:
            // Begun while end-of-frame waits resume: the end of the next frame.
            r->untilFrame = State().inEndOfFrame ? frame + 1 : frame;
            break;
        // The other kinds need only beginFrame, as their condition is read from the wait itself.
        default:
            break;
    }
}

void Routines::Stop(RoutineHandle handle) {
    RoutineRec* r = Rec(handle.Id());
    if (!r) return;
    if (r->running) {
        r->stopRequested = true;  // ends at its next co_await
        return;
    }
    Finish(handle.Id());
}

// Ids are gathered first because stopping removes records and runs destructors, which must not
// happen while the slot map is being walked.
void Routines::StopByName(GameObject* host, std::string_view name) {
    if (!host || HostedCount(host) == 0) return;
    auto& s = State();
    const size_t base = s.scratch.size();
    Handle<GameObject> h = host->GetHandle();
    s.recs.ForEach([&](SlotId id, std::unique_ptr<RoutineRec>& r) {
        if (r->host == h && r->name == name) s.scratch.push_back(id);
    });
    // Indexed, since a nested stop may grow the vector and invalidate iterators.
    for (size_t i = base; i < s.scratch.size(); ++i)
        Stop(RoutineHandle(s.scratch[i]));
    s.scratch.resize(base);
}

void Routines::StopAll(GameObject* host) {
    // Spares hosts without routines a walk over all the records.
    if (!host || HostedCount(host) == 0) return;
    auto& s = State();
    const size_t base = s.scratch.size();
    Handle<GameObject> h = host->GetHandle();
    s.recs.ForEach([&](SlotId id, std::unique_ptr<RoutineRec>& r) {
        if (r->host == h) s.scratch.push_back(id);
    });
    for (size_t i = base; i < s.scratch.size(); ++i) {
        RoutineRec* r = Rec(s.scratch[i]);
        // A destructor run earlier in this loop may already have ended this routine.
        if (!r) continue;
        if (r->running) {
            r->stopRequested = true;
            continue;
        }
        Routine::Handle coro = r->coro;
        r->coro = {};
        CountHost(h.Id(), -1);
        State().recs.Remove(s.scratch[i]);
        if (coro) coro.destroy();
    }
    s.scratch.resize(base);
}

// Stays true for a routine that was asked to stop but has not yet reached its next co_await.
bool Routines::IsRunning(RoutineHandle handle) {
    return Rec(handle.Id()) != nullptr;
}
size_t Routines::RunningCount() {
    return State().recs.Size();
}

// The callback returns true to drop an id from the order. A routine that waits again keeps its
// place, which preserves start order.
void Routines::RunFrame() {
    auto& s = State();
    const int64_t frame = Time::FrameCount();
    s.order.ForEachRemoving([&](SlotId id) {
        RoutineRec* r = Rec(id);
        if (!r) return true;
        if (r->running) return false;
        // A predicate or an operation's IsDone may destroy or deactivate the host, or stop this
        // routine: marked running, those only request the stop, and it ends here, once, after
        // the check has returned (its frame holds the predicate).
        r->running = true;
        const bool ready = Ready(*r, frame);
        r = Rec(id);
        if (!r) return true;
        r->running = false;
        // A stop requested during the check wins even when the condition came true.
        if (r->stopRequested) {
            Finish(id);
            return true;
        }
        if (ready) Resume(id);
        return Rec(id) == nullptr;
    });
}

void Routines::RunEndOfFrame() {
    auto& s = State();
    const int64_t frame = Time::FrameCount();
    s.inEndOfFrame = true;
    s.order.ForEachRemoving([&](SlotId id) {
        RoutineRec* r = Rec(id);
        if (!r) return true;
        // A wait begun during this pass in frame 10 carries untilFrame 11, so it is held back
        // until the next frame's end.
        if (r->running || r->wait.kind != WaitKind::EndOfFrame || r->untilFrame > frame) return false;
        Resume(id);
        return Rec(id) == nullptr;
    });
    s.inEndOfFrame = false;
}

// Handles do not own their frames, so they are collected before the records go. Destruction comes
// last, when destructors calling back in find the tables already empty.
void Routines::Reset() {
    auto& s = State();
    std::vector<Routine::Handle> coros;
    s.recs.ForEach([&](SlotId, std::unique_ptr<RoutineRec>& r) {
        if (r->coro) coros.push_back(r->coro);
    });
    s.recs.Clear();
    s.hosted.clear();
    s.order.Clear();
    s.scratch.clear();
    s.inEndOfFrame = false;
    for (auto c : coros)
        c.destroy();
}

}  // namespace km
