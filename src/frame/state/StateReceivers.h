#pragma once
// The ordered receiver list of a state machine. A receiver is either an object the machine keeps
// alive (shared) or a component, held by handle and skipped once it is destroyed. The same
// receiver added twice is called twice; there is no removal.

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace Qel::FSM {

template <class I>
class StateReceivers {
public:
    // Null is ignored.
    void Add(std::shared_ptr<I> receiver) {
        if (receiver) entries_.push_back({std::move(receiver), {}});
    }
    // A component that implements I; null is ignored.
    template <class C>
    requires std::is_base_of_v<km::Component, C> && std::is_base_of_v<I, C>
    void Add(C* component) {
        if (component) entries_.push_back({nullptr, component->GetHandle()});
    }

    size_t Count() const { return entries_.size(); }

    // Calls f(receiver) for each live receiver in registration order. Receivers added during the
    // walk are called from the next change on.
    template <class F>
    void ForEach(F&& f) {
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            // Copied: a receiver may add receivers (the list may grow under us).
            std::shared_ptr<I> keep = entries_[i].shared;
            I* receiver = keep.get();
            if (!receiver) {
                km::Component* c = entries_[i].component.Get();
                if (!c) continue;
                receiver = dynamic_cast<I*>(c);
                if (!receiver) continue;
            }
            f(*receiver);
        }
    }

private:
    struct Entry {
        std::shared_ptr<I> shared;
        km::Handle<km::Component> component;
    };
    std::vector<Entry> entries_;
};

}  // namespace Qel::FSM
