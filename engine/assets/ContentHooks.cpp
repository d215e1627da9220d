// Start-up wiring of the document layer into the modules that call it by plug: the animation
// hooks (clip events and float properties go to the component registry) and the scene manager's
// document source; and the engine's document kinds (AssetLoaders.h) registered with the store.
// Runs during static initialisation; the plugs are installed again as a set-up step after every
// ServiceRegistry reset, once those modules' resets have cleared them. Programs that read
// documents keep this file by its symbol, kmDocumentHooks (km_document_hooks, engine/CMakeLists.txt).
// The mesh colliders' provider is one of the plugs: mesh documents by resource path.

#include "engine/anim/AnimationHooks.h"
#include "engine/assets/AssetLoaders.h"
#include "engine/assets/SceneDocuments.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/physics/Colliders.h"
#include "engine/res/Resources.h"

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
    MeshCollider::SetMeshProvider(
        [](std::string_view name) { return AssetPayload<CollisionMesh>::From(Resources::Load(name)); });
}

bool InstallAtStartup() {
    RegisterAssetLoaders();
    ServiceRegistry::RegisterSetup("km.assets.hooks", [] { InstallContentHooks(); });
    InstallContentHooks();
    return true;
}

}  // namespace
}  // namespace km

// The symbol km_document_hooks asks the linker for.
extern "C" const bool kmDocumentHooks = km::InstallAtStartup();
