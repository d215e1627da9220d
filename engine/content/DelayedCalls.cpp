/*
 * Runs a component's named operation later in scaled game time, once or repeatedly, on top of
 * Timers. Starting a call checks the component and the operation, makes a Call record and gives a
 * timer callback a raw pointer to it, while one resettable list owns the record. When the timer
 * fires, the callback re-arms or retires the record before it invokes the operation through
 * ComponentRegistry. Cancelling marks records dead and cancels their timers first, and only then
 * does Compact free them.
 */
#include "engine/content/DelayedCalls.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/scene/GameObject.h"
#include "engine/schedule/Timers.h"
#include "engine/time/Time.h"

namespace km {
namespace {

// Held through unique_ptr, so the address captured by the timer callback stays the same when the
// list grows.
struct Call {
    Handle<Component> component;
    std::string op;
    // Absolute game time of the next firing. A repeat adds rate to this, not to the time it really
    // fired: due 1.0 with rate 0.5, fired at 1.02, gives due 1.5 and a wait of 0.48.
    double due = 0;
    double rate = 0;  // > 0: repeating
    TimerHandle timer;
    bool live = true;
};

struct State {
    std::vector<std::unique_ptr<Call>> calls;
};

State& S() {
    static Resettable<State> s("km.content.delayedcalls", ResetLayer::Systems);
    return *s;
}

void Compact() {
    auto& calls = S().calls;
    std::erase_if(calls, [](const std::unique_ptr<Call>& c) {
        return !c->live || !c->component.Get() || !Timers::IsPending(c->timer);
    });
}

// The component must be alive here, because its object is read without a check; Start and the
// callback both test that first.
void Schedule(Call* call) {
    Component* c = call->component.Get();
    const double wait = call->due - Time::FrameGameTime();
    call->timer = Timers::DelayedCall(
        [call] {
            Component* target = call->component.Get();
            if (!call->live || !target) {
                call->live = false;
                return;
            }
            const std::string op = call->op;  // the record may go while the operation runs
            // Re-arming comes before the operation runs, so an operation that cancels its own
            // repeat finds the new timer and stops it.
            if (call->rate > 0) {
                call->due += call->rate;
                // At most once per frame: a due time already passed waits for the next frame.
                Schedule(call);
            } else {
                call->live = false;
            }
            ComponentRegistry::Invoke(*target, op);
        },
        wait > 0 ? wait : 0.0, c->GetGameObject());
}

bool Start(Component& component, std::string_view op, double seconds, double rate) {
    if (!component.IsAlive()) return false;
    if (!ComponentRegistry::HasOp(component, op)) {
        const ComponentType* t = ComponentRegistry::TypeOf(component);
        Log::Errorf("delayed call: '{}' on '{}' has no operation '{}'",
                    t ? t->Name() : std::string("component"), component.GetGameObject()->GetName(), op);
        return false;
    }
    Compact();
    auto call = std::make_unique<Call>();
    call->component = component.GetHandle();
    call->op = std::string(op);
    call->due = Time::FrameGameTime() + (seconds > 0 ? seconds : 0.0);
    call->rate = rate;
    Schedule(call.get());
    S().calls.push_back(std::move(call));
    return true;
}

// f must not add or erase records, since the list is being walked; callers mark them and run
// Compact afterwards.
template <class F>
void ForCalls(const Component& component, F&& f) {
    const Handle<Component> h = component.GetHandle();
    for (auto& c : S().calls)
        if (c->live && c->component == h && Timers::IsPending(c->timer)) f(*c);
}

}  // namespace

bool DelayedCalls::Invoke(Component& component, std::string_view op, double seconds) {
    return Start(component, op, seconds, 0.0);
}

bool DelayedCalls::InvokeRepeating(Component& component, std::string_view op, double seconds, double rate) {
    // A rate of 0 is how a record marks a one-shot call, so it cannot be accepted as a repeat.
    if (rate <= 0) {
        Log::Errorf("delayed call '{}': the repeat rate must be above 0", op);
        return false;
    }
    return Start(component, op, seconds, rate);
}

void DelayedCalls::Cancel(Component& component, std::string_view op) {
    ForCalls(component, [&](Call& c) {
        if (c.op != op) return;
        c.live = false;
        Timers::Cancel(c.timer);
    });
    Compact();
}

void DelayedCalls::CancelAll(Component& component) {
    ForCalls(component, [](Call& c) {
        c.live = false;
        Timers::Cancel(c.timer);
    });
    Compact();
}

bool DelayedCalls::IsInvoking(const Component& component, std::string_view op) {
    bool any = false;
    if (!component.IsAlive()) return false;
    ForCalls(component, [&](Call& c) { any = any || c.op == op; });
    return any;
}

bool DelayedCalls::IsInvoking(const Component& component) {
    bool any = false;
    if (!component.IsAlive()) return false;
    ForCalls(component, [&](Call&) { any = true; });
    return any;
}

size_t DelayedCalls::PendingCount() {
    // Records of destroyed components linger until a Compact, so the count is taken after one.
    Compact();
    return S().calls.size();
}

void DelayedCalls::Reset() {
    // Timers are reset on their own; dropping the records is enough.
    S().calls.clear();
}

}  // namespace km
