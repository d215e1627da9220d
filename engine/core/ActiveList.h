#pragma once
// ActiveList<T>: the components of one kind that a frame-phase system advances (clip players,
// animators, audio sources, particle systems). A component joins in OnEnable and leaves in
// OnDisable, so the list holds exactly the active-and-enabled ones; the pass also skips any that
// died or were disabled earlier in the same pass. Follows the PhaseList rules: components enabled
// during a pass are first advanced in the next one, removals during a pass are tombstones.
// The system that advances them is a PhaseSystem (FrameSystems.h).

#include "engine/core/PhaseList.h"

namespace km {

template <class T>
class ActiveList {
public:
    void Add(T* c) {
        if (!items_.Contains(c)) items_.Add(c);
    }
    void Remove(T* c) { items_.Remove(c); }
    template <class F>
    void ForEach(F&& f) {
        items_.ForEach([&](T* c) {
            if (c->IsAlive() && c->IsActiveAndEnabled()) f(*c);
        });
    }
    size_t Size() const { return items_.Size(); }
    void Clear() { items_.Clear(); }
    void Reserve(size_t n) { items_.Reserve(n); }

private:
    PhaseList<T*> items_;
};

}  // namespace km
