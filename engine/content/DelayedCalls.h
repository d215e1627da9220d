#pragma once
// DelayedCalls: operations called by name on a component after a delay of scaled game time,
// once or repeating (the component's registered operation table, ComponentRegistry.h).
//
//   km::DelayedCalls::Invoke(*comp, "Fire", 2.0);              // once, 2 s of game time from now
//   km::DelayedCalls::InvokeRepeating(*comp, "Tick", 1.0, 0.5); // at 1 s, then every 0.5 s
//   km::DelayedCalls::Cancel(*comp, "Tick");  CancelAll(*comp);  IsInvoking(*comp, "Tick");
//
// Timing follows Timers (engine/schedule/Timers.h): never inside the call that scheduled it, at the
// earliest in the next frame's timer phase; time scale 0 holds them. A repeating call keeps its
// own schedule (due times start + delay + k x rate, so frame lengths do not make it drift) and
// fires at most once per frame. Calls survive deactivation and disabling; they die with the
// component or its object (destroy) or by name. An operation the component lacks: one log line
// and nothing scheduled.

#include <cstddef>
#include <string_view>

namespace km {

class Component;

class DelayedCalls {
public:
    static bool Invoke(Component& component, std::string_view op, double seconds);
    static bool InvokeRepeating(Component& component, std::string_view op, double seconds, double rate);
    // Cancels the pending calls of that name on the component.
    static void Cancel(Component& component, std::string_view op);
    static void CancelAll(Component& component);
    static bool IsInvoking(const Component& component, std::string_view op);
    static bool IsInvoking(const Component& component);
    static size_t PendingCount();

    static void Reset();
};

}  // namespace km
