#pragma once
// ActiveList<T>: the components of one kind that a frame-phase system advances (clip players,
// animators, audio sources, particle systems). A component joins in OnEnable and leaves in
// OnDisable, so the list holds the active-and-enabled ones; the pass also skips any that were
// disabled earlier in the same pass. It keeps slot ids, never pointers, as the scene's own phase
// lists do: an entry whose component is destroyed or freed (even without its hooks, by a reset
// of the scene) reads as stale and the pass drops it. Follows the PhaseList rules: components
// enabled during a pass are first advanced in the next one, removals are tombstones in O(1).
// The system that advances them is a PhaseSystem (FrameSystems.h).
//
// T gives its slot id through `GetHandle().Id()` and is found again through that same handle
// type, so the list names no scene type itself.

#include <utility>

#include "engine/core/PhaseList.h"
#include "engine/core/SlotMap.h"

namespace km {

template <class T>
class ActiveList {
public:
    void Add(T* c) { items_.Add(c->GetHandle().Id()); }
    void Remove(T* c) { items_.Remove(c->GetHandle().Id()); }
    template <class F>
    void ForEach(F&& f) {
        items_.ForEachRemoving([&](SlotId id) {
            T* c = static_cast<T*>(Ref(id).Get());
            if (!c) return true;
            if (c->IsActiveAndEnabled()) f(*c);
            return false;
        });
    }
    size_t Size() const { return items_.Size(); }
    void Clear() { items_.Clear(); }
    void Reserve(size_t n) { items_.Reserve(n); }

private:
    using Ref = decltype(std::declval<const T&>().GetHandle());
    PhaseList<SlotId> items_;
};

}  // namespace km
