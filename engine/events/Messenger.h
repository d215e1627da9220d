#pragma once
// The string-keyed event messenger: events by name, typed listeners of 0 to 3 arguments.
//
//   auto h = km::Messenger::AddListener<TargetObject*, ShootResult*>("TARGET_DEAD", fn);
//   km::Messenger::Broadcast<TargetObject*, ShootResult*>("TARGET_DEAD", target, result);
//   h.Cancel();
//
// Rules:
// - An event's listeners share one signature (the decayed argument types). Adding a listener
//   of another signature logs one line and adds nothing (null handle); a broadcast of another
//   signature logs one line and reaches nobody. Pass the exact types (use explicit template
//   arguments for literals and conversions).
// - Listeners are called in registration order over a snapshot: listeners added during a
//   broadcast wait for the next one; listeners removed during it are skipped. A listener may
//   add, remove and broadcast (nested broadcasts are delivered before the call returns).
// - An event exists while it has listeners: removing the last one removes the event (HasEvent
//   reads false).
// - MarkAsPermanent(name) keeps an event's listeners through Cleanup(), which the scene loader
//   calls at every load to drop every other listener. Marks outlive Cleanup.
// - Every broadcast writes an `event <NAME>` trace line; its details are the argument texts
//   (numbers, bools, enums as numbers, texts, the TraceText of a class that has one, also
//   through a pointer or shared pointer (TraceText.h); "?" for anything else).
// - A broadcast allocates nothing (trace off). Main thread only; Reset() only between frames.

#include <fmt/format.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>

#include "engine/events/EventId.h"
#include "engine/events/ListenerHandle.h"
#include "engine/events/TraceText.h"

namespace km {

namespace messenger_detail {

struct Signature {
    std::string (*describe)();
};

std::string DemangledName(const std::type_info& type);

template <class... A>
std::string DescribeSignature() {
    std::string out = "(";
    ((out += (out.size() > 1 ? ", " : ""), out += DemangledName(typeid(A))), ...);
    out += ")";
    return out;
}

template <class... A>
struct SignatureOf {
    static inline const Signature value{&DescribeSignature<A...>};
};

struct ListenerBase {
    virtual ~ListenerBase() = default;
};

template <class... A>
struct TypedListener final : ListenerBase {
    explicit TypedListener(std::function<void(const A&...)> f) : fn(std::move(f)) {}
    std::function<void(const A&...)> fn;
};

template <class... A>
void Invoke(ListenerBase* listener, const void* args) {
    auto& tuple = *static_cast<const std::tuple<const A&...>*>(args);
    std::apply(static_cast<TypedListener<A...>*>(listener)->fn, tuple);
}

template <class T>
void AppendArgText(std::string& out, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        out += v ? "true" : "false";
    } else if constexpr (std::is_arithmetic_v<T>) {
        out += fmt::format("{}", v);
    } else if constexpr (std::is_enum_v<T>) {
        out += fmt::format("{}", static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out += std::string_view(v);
    } else if constexpr (HasTraceText<T>) {
        AppendTraceText(out, v);
    } else {
        out += "?";
    }
}

template <class... A>
void DescribeArgs(const void* args, std::string& out) {
    auto& tuple = *static_cast<const std::tuple<const A&...>*>(args);
    std::apply([&](const A&... a) { ((out += (out.empty() ? "" : " "), AppendArgText(out, a)), ...); },
               tuple);
}

using InvokeFn = void (*)(ListenerBase*, const void*);
using DescribeFn = void (*)(const void*, std::string&);

}  // namespace messenger_detail

class Messenger {
public:
    // Adds `fn`, callable with (const A&...), as a listener of `id`. Null handle (and one log
    // line) when the event's listeners take other arguments.
    template <class... A, class F>
    static ListenerHandle AddListener(EventId id, F&& fn) {
        static_assert(sizeof...(A) <= 3, "messenger listeners take at most 3 arguments");
        static_assert(std::is_invocable_v<F&, const std::decay_t<A>&...>,
                      "the listener is not callable with the event's argument types");
        using L = messenger_detail::TypedListener<std::decay_t<A>...>;
        return AddErased(id, &messenger_detail::SignatureOf<std::decay_t<A>...>::value,
                         std::make_unique<L>(std::forward<F>(fn)));
    }

    // Removes a listener; false for a null or stale handle. Removing the event's last listener
    // removes the event.
    static bool RemoveListener(ListenerHandle handle);

    template <class... A>
    static void Broadcast(EventId id, const A&... args) {
        static_assert(sizeof...(A) <= 3, "messenger events carry at most 3 arguments");
        const std::tuple<const A&...> tuple(args...);
        Dispatch(id, &messenger_detail::SignatureOf<std::decay_t<A>...>::value,
                 &messenger_detail::Invoke<std::decay_t<A>...>, &tuple,
                 &messenger_detail::DescribeArgs<std::decay_t<A>...>);
    }

    // The event has at least one listener.
    static bool HasEvent(EventId id);
    static size_t ListenerCount(EventId id);

    static void MarkAsPermanent(EventId id);
    static bool IsPermanent(EventId id);
    // Removes every listener of the events not marked permanent.
    static void Cleanup();

    // No events, listeners or marks; every handle reads as stale.
    static void Reset();

private:
    static ListenerHandle AddErased(EventId id, const messenger_detail::Signature* sig,
                                    std::unique_ptr<messenger_detail::ListenerBase> listener);
    static void Dispatch(EventId id, const messenger_detail::Signature* sig,
                         messenger_detail::InvokeFn invoke, const void* args,
                         messenger_detail::DescribeFn describe);
};

}  // namespace km
