/*
 * Keeps the two installed callbacks in one resettable state and forwards clip events and property
 * values to them. InvokeEvent and SetProperty both return false when their callback is not
 * installed, so playback can run without a component registry.
 */
#include "engine/anim/AnimationHooks.h"

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/scene/GameObject.h"

namespace km {
namespace {

struct HookState {
    EventInvoker invoker;
    PropertySetter setter;
};

HookState& State() {
    static Resettable<HookState> state("km.anim.hooks", ResetLayer::Systems);
    return *state;
}

}  // namespace

void AnimationHooks::SetEventInvoker(EventInvoker invoker) {
    State().invoker = std::move(invoker);
}
void AnimationHooks::SetPropertySetter(PropertySetter setter) {
    State().setter = std::move(setter);
}
bool AnimationHooks::HasEventInvoker() {
    return static_cast<bool>(State().invoker);
}
bool AnimationHooks::HasPropertySetter() {
    return static_cast<bool>(State().setter);
}

// False covers two cases, no invoker and no receiver, and just the second is logged.
bool AnimationHooks::InvokeEvent(GameObject& target, const AnimationEvent& e) {
    auto& s = State();
    if (!s.invoker) return false;
    if (s.invoker(target, e.function, e.arg)) return true;
    Log::Warningf("animation event '{}' on '{}' has no receiver", e.function, target.GetName());
    return false;
}

bool AnimationHooks::SetProperty(GameObject& target, std::string_view componentType,
                                 std::string_view property, float value) {
    auto& s = State();
    // The setter is tested first because calling an empty std::function throws bad_function_call.
    return s.setter && s.setter(target, componentType, property, value);
}

void AnimationHooks::Reset() {
    auto& s = State();
    s.invoker = nullptr;
    s.setter = nullptr;
}

}  // namespace km
