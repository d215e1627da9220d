#pragma once
// BridgeEvent<A...>: one process-wide event of the platform bridge, a list of handlers that
// subscribe and unsubscribe from any thread. The list is immutable: adding or removing builds a
// new one and swaps it in with a compare-and-swap loop, so raising reads one snapshot and never
// waits on a lock. Handlers run on the thread that invokes the event (the main thread for every
// queued event, EventAgent.h).
//
//   auto token = EventAgent::onRewardedAdLoaded().Add([](const std::string& net, const std::string& pl) {});
//   EventAgent::onRewardedAdLoaded().Remove(token);

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

template <class... A>
class BridgeEvent {
public:
    using Handler = std::function<void(const A&...)>;
    using Token = uint64_t;

    // Adds a handler; returns the token that removes it (0 for an empty handler, ignored).
    Token Add(Handler handler) {
        if (!handler) return 0;
        const Token id = next_.fetch_add(1);
        auto entry = std::make_shared<Entry>(Entry{id, std::move(handler)});
        std::shared_ptr<const List> old = list_.load();
        for (;;) {
            auto fresh = std::make_shared<List>(old ? *old : List{});
            fresh->push_back(entry);
            if (list_.compare_exchange_weak(old, std::shared_ptr<const List>(std::move(fresh)))) return id;
        }
    }

    void Remove(Token token) {
        std::shared_ptr<const List> old = list_.load();
        for (;;) {
            if (!old) return;
            auto fresh = std::make_shared<List>();
            for (const auto& e : *old)
                if (e->id != token) fresh->push_back(e);
            if (fresh->size() == old->size()) return;
            std::shared_ptr<const List> next;
            if (!fresh->empty()) next = std::move(fresh);
            if (list_.compare_exchange_weak(old, next)) return;
        }
    }

    // Runs the handlers subscribed at this moment, in subscription order.
    void Invoke(const A&... args) const {
        const std::shared_ptr<const List> list = list_.load();
        if (!list) return;
        for (const auto& e : *list)
            e->fn(args...);
    }

    bool HasSubscribers() const { return list_.load() != nullptr; }
    // Drops every handler.
    void Clear() { list_.store(nullptr); }

private:
    struct Entry {
        Token id;
        Handler fn;
    };
    using List = std::vector<std::shared_ptr<const Entry>>;
    std::atomic<std::shared_ptr<const List>> list_;
    std::atomic<Token> next_{1};
};
