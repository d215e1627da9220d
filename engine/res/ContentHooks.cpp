// Start-up wiring of the content layer into the modules that call it by plug: the animation
// hooks (clip events and float properties go to the component registry) and the scene
// manager's document source. Installed during static initialisation and again as a set-up step
// after every ServiceRegistry reset, once those modules' resets have cleared their plugs. The first use of
// the registry also registers the engine's own component types (engine/content/EngineComponents.h).

#include "engine/anim/AnimationHooks.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/res/SceneDocuments.h"

namespace km {
namespace {

OpArg FromEventArg(const EventArg& e) {
    switch (e.kind) {
        case EventArg::Kind::Int:
            return OpArg::Int(e.intValue);
        case EventArg::Kind::Float:
            return OpArg::Float(e.floatValue);
        case EventArg::Kind::String:
            return OpArg::String(e.stringValue);
        case EventArg::Kind::None:
            break;
    }
    return {};
}

void InstallContentHooks() {
    AnimationHooks::SetEventInvoker([](GameObject& target, std::string_view op, const EventArg& arg) {
        return ComponentRegistry::InvokeOnObject(target, op, FromEventArg(arg));
    });
    AnimationHooks::SetPropertySetter(
        [](GameObject& target, std::string_view type, std::string_view property, float value) {
            return ComponentRegistry::SetFloatProperty(target, type, property, value);
        });
    SceneDocuments::Install();
}

}  // namespace

namespace detail {
void EnsureContentHooks() {
    static const bool installed = [] {
        ServiceRegistry::RegisterSetup("km.content.hooks", [] { InstallContentHooks(); });
        InstallContentHooks();
        return true;
    }();
    (void)installed;
    // A plain flag, not a guarded static: registering calls back into this function.
    static bool engineTypes = false;
    if (!engineTypes) {
        engineTypes = true;
        RegisterEngineComponents();
    }
}
}  // namespace detail

namespace {
[[maybe_unused]] const bool kHooksReady = (detail::EnsureContentHooks(), true);
}

}  // namespace km
