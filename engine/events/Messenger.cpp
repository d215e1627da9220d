/*
 * Keeps each event's listeners in a map keyed by the name's hash, and a slot map that leads from a
 * handle back to that hash. A broadcast walks the list by index and calls the live entries.
 * Removal only marks an entry dead, since a broadcast may be walking the list; Settle drops dead
 * entries and empty events once the event's depth is back to 0.
 */
#include "engine/events/Messenger.h"
#include "engine/events/MessengerStats.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/core/Trace.h"

namespace km {

namespace messenger_detail {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc'ed buffer, hence the free below. If it fails, the raw type
    // name is used.
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    return out;
}

}  // namespace messenger_detail

namespace {

using messenger_detail::ListenerBase;
using messenger_detail::Signature;

struct Listener {
    SlotId id;
    // Compared by address: each argument list has one Signature object.
    const Signature* sig;
    std::unique_ptr<ListenerBase> fn;  // stable address while the vector grows
    bool alive = true;
};

struct Event {
    std::string name;
    const Signature* sig = nullptr;
    std::vector<Listener> listeners;
    // Listeners not yet killed; can be 0 while a running broadcast still keeps the event in the
    // map.
    size_t live = 0;
    int depth = 0;  // broadcasts of this event in progress
    bool tombstones = false;
};

struct State {
    std::unordered_map<uint64_t, Event> events;
    std::unordered_set<uint64_t> permanent;
    SlotMap<uint64_t> handles;  // handle -> event hash
    std::string details;        // trace scratch
};

State& S() {
    // Cleared in place: handles given out before a reset stay stale.
    static Resettable<State> state("km.events.messenger", ResetLayer::Core,
                                   [](State&) { Messenger::Reset(); });
    return *state;
}

// Erases or compacts an event once no broadcast of it is in progress.
void Settle(State& s, std::unordered_map<uint64_t, Event>::iterator it) {
    Event& e = it->second;
    if (e.depth > 0) return;
    if (e.live == 0) {
        s.events.erase(it);
        return;
    }
    if (e.tombstones) {
        std::erase_if(e.listeners, [](const Listener& l) { return !l.alive; });
        e.tombstones = false;
    }
}

// Retires a listener but leaves its function object in place, so a listener can cancel itself
// while it runs. Callers check alive first, or live would be counted down twice, and call Settle
// afterwards.
void Kill(State& s, Event& e, Listener& l) {
    l.alive = false;
    s.handles.Remove(l.id);
    --e.live;
    e.tombstones = true;
}

}  // namespace

bool ListenerHandle::IsActive() const {
    return S().handles.Contains(id);
}

void ListenerHandle::Cancel() {
    Messenger::RemoveListener(*this);
    id = {};
}

ListenerHandle Messenger::AddErased(EventId id, const Signature* sig,
                                    std::unique_ptr<ListenerBase> listener) {
    auto& s = S();
    auto [it, inserted] = s.events.try_emplace(id.Hash());
    Event& e = it->second;
    if (inserted) e.name = std::string(id.Name());
    if (e.name != id.Name()) {
        Log::Errorf("event \"{}\" has the same hash as \"{}\"; listener not added", id.Name(), e.name);
        return {};
    }
    // With no live listener the event takes the newcomer's signature. That covers a new event and
    // one emptied in the middle of its own broadcast.
    if (e.live == 0) e.sig = sig;
    if (e.sig != sig) {
        Log::Errorf("event \"{}\": listener takes {} but the event's listeners take {}; listener not added",
                    e.name, sig->describe(), e.sig->describe());
        return {};
    }
    SlotId handle = s.handles.Emplace(id.Hash());
    e.listeners.push_back(Listener{handle, sig, std::move(listener)});
    ++e.live;
    return ListenerHandle{handle};
}

bool Messenger::RemoveListener(ListenerHandle handle) {
    auto& s = S();
    const uint64_t* hash = s.handles.Get(handle.id);
    if (!hash) return false;
    auto it = s.events.find(*hash);
    if (it == s.events.end()) {
        s.handles.Remove(handle.id);
        return false;
    }
    for (auto& l : it->second.listeners) {
        if (l.alive && l.id == handle.id) {
            Kill(s, it->second, l);
            Settle(s, it);
            return true;
        }
    }
    s.handles.Remove(handle.id);
    return false;
}

void Messenger::Dispatch(EventId id, const Signature* sig, messenger_detail::InvokeFn invoke,
                         const void* args, messenger_detail::DescribeFn describe) {
    auto& s = S();
    // Traced before the lookup, so a broadcast nobody hears leaves a line too, ahead of the lines
    // of nested broadcasts.
    if (Trace::Enabled()) {
        std::string details;
        describe(args, details);
        Trace::Emit("event", id.Name(), details);
    }
    auto it = s.events.find(id.Hash());
    if (it == s.events.end()) return;
    Event& e = it->second;
    if (e.live == 0) return;
    if (e.sig != sig) {
        Log::Errorf("event \"{}\": broadcast with {} but its listeners take {}; nobody called", e.name,
                    sig->describe(), e.sig->describe());
        return;
    }
    // While depth is above 0, Settle leaves the list alone, so indexes and function objects stay
    // put. With three listeners where the first cancels the second and adds a fourth, n stays 3:
    // the first and third run, and the list ends as first, third, fourth.
    ++e.depth;
    const size_t n = e.listeners.size();  // the snapshot: later additions wait
    for (size_t i = 0; i < n; ++i) {
        Listener& l = e.listeners[i];
        if (!l.alive || l.sig != sig) continue;
        // Taken out before the call: the listener may add another and make the vector move its
        // elements, which leaves l dangling.
        ListenerBase* fn = l.fn.get();
        invoke(fn, args);
    }
    --e.depth;
    Settle(s, it);
}

bool Messenger::HasEvent(EventId id) {
    auto& s = S();
    auto it = s.events.find(id.Hash());
    return it != s.events.end() && it->second.live > 0;
}

size_t Messenger::ListenerCount(EventId id) {
    auto& s = S();
    auto it = s.events.find(id.Hash());
    return it == s.events.end() ? 0 : it->second.live;
}

// Only the hash is stored, so an event can be marked before it has listeners.
void Messenger::MarkAsPermanent(EventId id) {
    S().permanent.insert(id.Hash());
}
bool Messenger::IsPermanent(EventId id) {
    return S().permanent.count(id.Hash()) > 0;
}

void Messenger::Cleanup() {
    auto& s = S();
    for (auto it = s.events.begin(); it != s.events.end();) {
        // Taken first, because Settle may erase the current entry.
        auto next = std::next(it);
        if (!s.permanent.count(it->first)) {
            for (auto& l : it->second.listeners)
                if (l.alive) Kill(s, it->second, l);
            Settle(s, it);
        }
        it = next;
    }
}

void Messenger::Reset() {
    auto& s = S();
    s.events.clear();
    s.permanent.clear();
    s.handles.Clear();  // bumps generations: old handles stay stale
}

size_t MessengerListenerTotal() {
    size_t n = 0;
    for (const auto& entry : S().events)
        n += entry.second.live;
    return n;
}

}  // namespace km
