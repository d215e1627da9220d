#pragma once
// CallbackList<Args...>: a list of subscribers that others can add to and remove from, even from
// inside a callback of the same list (PhaseList rules: additions join after the running
// dispatch, removals become tombstones). Subscriptions are identified by a token; removing an
// unknown or already removed token does nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/PhaseList.h"
#include "engine/core/SlotMap.h"

namespace km {

using CallbackToken = SlotId;

template <class... Args>
class CallbackList {
public:
    using Fn = std::function<void(Args...)>;

    CallbackToken Add(Fn fn, int order = 0) {
        CallbackToken t = fns_.Emplace(std::make_unique<Fn>(std::move(fn)));
        order_.Add(t, order);
        return t;
    }
    void Remove(CallbackToken t) {
        if (!fns_.Contains(t)) return;
        order_.Remove(t);
        if (order_.InPass()) {
            dead_.push_back(t);  // freed once the dispatch is over (it may be running now)
        } else {
            fns_.Remove(t);
        }
    }
    void Invoke(Args... args) {
        order_.ForEach([&](CallbackToken t) {
            // Each function lives in its own allocation: adding during the call cannot move it.
            std::unique_ptr<Fn>* fn = fns_.Get(t);
            if (fn && *fn && **fn) (**fn)(args...);
        });
        if (!order_.InPass()) {
            for (auto t : dead_)
                fns_.Remove(t);
            dead_.clear();
        }
    }
    size_t Size() const { return order_.Size(); }
    void Clear() {
        order_.Clear();
        if (order_.InPass()) {
            fns_.ForEach([&](SlotId id, std::unique_ptr<Fn>&) { dead_.push_back(id); });
        } else {
            fns_.Clear();
            dead_.clear();
        }
    }

private:
    SlotMap<std::unique_ptr<Fn>> fns_;
    PhaseList<CallbackToken> order_;
    std::vector<CallbackToken> dead_;
};

}  // namespace km
