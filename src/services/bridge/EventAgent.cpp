/*
 * Keeps the storage behind the events and writes the text of their trace lines. KM_BRIDGE_EVENTS
 * is expanded here for the members, for Clear and for the accessors, so an event added to that
 * list gets all three together. MediaSourceTracked is not in the list and is written out by hand
 * in each place.
 */
#include "services/bridge/EventAgent.h"

#include <fmt/format.h>

#include "engine/core/Resettable.h"
#include "engine/core/Trace.h"

namespace {

struct Events {
#define KM_BRIDGE_MEMBER(Name, Callback, ...) BridgeEvent<__VA_ARGS__> Name;
    KM_BRIDGE_EVENTS(KM_BRIDGE_MEMBER)
#undef KM_BRIDGE_MEMBER
    BridgeEvent<std::string, std::string, std::string, std::string, std::string, std::string, std::string>
        MediaSourceTracked;
    void Clear() {
#define KM_BRIDGE_CLEAR(Name, Callback, ...) Name.Clear();
        KM_BRIDGE_EVENTS(KM_BRIDGE_CLEAR)
#undef KM_BRIDGE_CLEAR
        MediaSourceTracked.Clear();
    }
};

// Cleared in place, so the events (and the queued raises that refer to them) stay where they are.
Events& Ev() {
    static km::Resettable<Events> events("EventAgent", km::ResetLayer::Game, [](Events& e) { e.Clear(); });
    return *events;
}

}  // namespace

#define KM_BRIDGE_DEFINE(Name, Callback, ...)          \
    BridgeEvent<__VA_ARGS__>& EventAgent::on##Name() { \
        return Ev().Name;                              \
    }
KM_BRIDGE_EVENTS(KM_BRIDGE_DEFINE)
#undef KM_BRIDGE_DEFINE

BridgeEvent<std::string, std::string, std::string, std::string, std::string, std::string, std::string>&
EventAgent::onMediaSourceTracked() {
    return Ev().MediaSourceTracked;
}

void EventAgent::TriggerMediaSourceTracked(const S& mediaSource, const S& campaignId, const S& campaignName,
                                           const S& adGroupId, const S& adGroupName, const S& creativeId,
                                           const S& creativeName) {
    onMediaSourceTracked().Invoke(mediaSource, campaignId, campaignName, adGroupId, adGroupName, creativeId,
                                  creativeName);
}

const std::function<void()>& EventAgent::NetworkInitializedAction() {
    // Captures nothing, so one stored function serves every raise. The callback name is typed by
    // hand and has to match the list's.
    static const std::function<void()> action = [] {
        // Traced before the handlers run, so the line appears even with no subscriber.
        TraceRun("triggerNetworkInitialized", {});
        onNetworkInitialized().Invoke();
    };
    return action;
}

void EventAgent::TraceRun(const char* callback, const std::string& details) {
    km::Trace::Emit("sdk", callback, details);
}

std::string EventAgent::TraceText(double v) {
    // Gives the shortest text that reads back as the same number: 0.1 stays "0.1", where
    // std::to_string would print "0.100000".
    return fmt::format("{}", v);
}

// Missing values become "-" to keep four columns: no order id, products a and b, state 1 and
// quantity 2 give "- a,b 1 2".
std::string EventAgent::TraceText(const Purchase& p) {
    std::string ids;
    for (const auto& id : p.productIds)
        ids += (ids.empty() ? "" : ",") + id;
    return fmt::format("{} {} {} {}", p.orderId.value_or("-"), ids.empty() ? "-" : ids, p.purchaseState,
                       p.quantity);
}

std::string EventAgent::TraceText(const std::vector<Purchase>& list) {
    // The count leads, so an empty list still traces as "0".
    std::string out = std::to_string(list.size());
    for (const Purchase& p : list)
        out += " " + TraceText(p);
    return out;
}

// Lists ids only: two products, the second without an id, give "2 a -".
std::string EventAgent::TraceText(const std::vector<ProductDetails>& list) {
    std::string out = std::to_string(list.size());
    for (const ProductDetails& p : list)
        out += " " + p.productId.value_or("-");
    return out;
}
