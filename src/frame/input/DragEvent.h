#pragma once
// DragEvent<R(Args...)>: a static event of the drag layer. Handlers are called in subscription
// order. A handler may be bound to an owner (a component or an object): once the owner is
// destroyed the handler is dropped and never called again. Handlers may subscribe and
// unsubscribe during a dispatch: new ones join after it, removed ones are skipped.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace Qel::Util {

template <class Sig>
class DragEvent;

template <class R, class... Args>
class DragEvent<R(Args...)> {
public:
    using Fn = std::function<R(Args...)>;
    // Names one subscription; 0 is none (Remove ignores it).
    using Token = uint64_t;

    // An empty function subscribes nothing (token 0).
    Token Add(Fn fn) { return Push(std::move(fn), {}, {}, false); }
    Token Add(Fn fn, km::Handle<km::Component> owner) { return Push(std::move(fn), owner, {}, true); }
    Token Add(Fn fn, km::Handle<km::GameObject> owner) { return Push(std::move(fn), {}, owner, true); }

    void Remove(Token token) {
        if (token == 0) return;
        for (auto& e : entries_)
            if (e.token == token) e.fn = nullptr;
        Compact();
    }
    void Clear() {
        for (auto& e : entries_)
            e.fn = nullptr;
        Compact();
    }

    // Live handlers (those whose owner still exists).
    size_t Count() const {
        size_t n = 0;
        for (const auto& e : entries_)
            if (Alive(e)) ++n;
        return n;
    }
    bool HasHandlers() const { return Count() > 0; }

    // Calls every live handler; results are not used.
    void Invoke(Args... args) {
        ++depth_;
        const size_t n = entries_.size();  // later additions wait for the next dispatch
        for (size_t i = 0; i < n; ++i) {
            if (!Alive(entries_[i])) {
                entries_[i].fn = nullptr;  // its owner is gone: dropped
                continue;
            }
            Fn fn = entries_[i].fn;  // the handler may remove itself while it runs
            fn(args...);
        }
        --depth_;
        Compact();
    }

private:
    struct Entry {
        Token token = 0;
        Fn fn;
        km::Handle<km::Component> component;
        km::Handle<km::GameObject> object;
        bool owned = false;
    };

    static bool Alive(const Entry& e) {
        if (!e.fn) return false;
        if (!e.owned) return true;
        return e.component.IsNull() ? static_cast<bool>(e.object) : static_cast<bool>(e.component);
    }

    Token Push(Fn fn, km::Handle<km::Component> c, km::Handle<km::GameObject> o, bool owned) {
        if (!fn) return 0;
        if (owned && c.IsNull() && o.IsNull()) return 0;  // a null owner: nothing to bind to
        entries_.push_back(Entry{++next_, std::move(fn), c, o, owned});
        return next_;
    }

    void Compact() {
        if (depth_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
    }

    std::vector<Entry> entries_;
    Token next_ = 0;
    int depth_ = 0;
};

}  // namespace Qel::Util
