/*
 * Runs stored bindings through one replaceable function in shared state, skipping dead targets and
 * logging an error while none is set.
 */
#include "engine/ui/PersistentBinding.h"

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/scene/GameObject.h"

namespace km {

namespace {
struct State {
    PersistentBindings::Invoker invoker;
};
State& S() {
    static Resettable<State> s("km.ui.bindings", ResetLayer::Systems);
    return *s;
}
}  // namespace

void PersistentBindings::SetInvoker(Invoker invoker) {
    S().invoker = std::move(invoker);
}

bool PersistentBindings::HasInvoker() {
    return static_cast<bool>(S().invoker);
}

void PersistentBindings::InvokeAll(std::vector<PersistentBinding> bindings) {
    for (const PersistentBinding& b : bindings) {
        // A component handle that is set but no longer resolves skips the binding, without falling
        // back to the object.
        bool alive = b.targetComponent.IsNull() ? static_cast<bool>(b.targetObject.Get())
                                                : static_cast<bool>(b.targetComponent.Get());
        if (!alive) continue;
        // Checked per binding, since an earlier call may have replaced or cleared the invoker.
        if (!S().invoker) {
            Log::Errorf("no invoker for the binding '{}'", b.operation);
            continue;
        }
        // Copy: the invoker may replace itself.
        Invoker invoker = S().invoker;
        // The result is ignored, so a failure does not stop later bindings.
        invoker(b);
    }
}

void PersistentBindings::Reset() {
    S() = State{};
}

}  // namespace km
