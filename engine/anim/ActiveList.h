#pragma once
// ActiveList<T>: the components of one kind that a frame-phase system advances (clip players,
// animators, audio sources, particle systems). A component joins in OnEnable and leaves in
// OnDisable, so the list holds the active-and-enabled ones; the pass also skips any that were
// disabled earlier in the same pass. It keeps slot ids, never pointers, as the scene's own phase
// lists do: an entry whose component is destroyed or freed (even without its hooks, by a reset
// of the scene) reads as stale and the pass drops it. Follows the PhaseList rules: components
// enabled during a pass are first advanced in the next one, removals are tombstones in O(1).
//
// PhaseSystem registers the advancing function with the frame loop the first time a component
// joins (and again after a ServiceRegistry reset cleared the frame loop's systems).

#include <functional>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/PhaseList.h"
#include "engine/time/FrameLoop.h"

namespace km {

template <class T>
class ActiveList {
public:
    void Add(T* c) { items_.Add(c->GetHandle().Id()); }
    void Remove(T* c) { items_.Remove(c->GetHandle().Id()); }
    template <class F>
    void ForEach(F&& f) {
        items_.ForEachRemoving([&](SlotId id) {
            T* c = Handle<T>(id).Get();
            if (!c) return true;
            if (c->IsActiveAndEnabled()) f(*c);
            return false;
        });
    }
    size_t Size() const { return items_.Size(); }
    void Clear() { items_.Clear(); }
    void Reserve(size_t n) { items_.Reserve(n); }

private:
    PhaseList<SlotId> items_;
};

class PhaseSystem {
public:
    void Ensure(FramePhase phase, std::string_view name, int order, std::function<void()> fn) {
        if (token_.IsNull()) token_ = FrameLoop::AddSystem(phase, name, std::move(fn), order);
    }
    void Forget() { token_ = {}; }
    bool Registered() const { return !token_.IsNull(); }

private:
    SystemToken token_;
};

// Orders within FramePhase::Animation.
inline constexpr int kAnimationPhaseOrder = 0;
inline constexpr int kParticlePhaseOrder = 10;
inline constexpr int kAudioPhaseOrder = 20;

}  // namespace km
