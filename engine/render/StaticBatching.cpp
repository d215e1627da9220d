/*
 * Appends one record per call, so combining the same root twice leaves two entries, and a root
 * without mesh renderers is recorded with 0.
 */
#include "engine/render/StaticBatching.h"

#include "engine/core/Resettable.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace km {
namespace {

std::vector<StaticBatchCall>& Calls_() {
    static Resettable<std::vector<StaticBatchCall>> calls("km.render.staticBatching", ResetLayer::Systems);
    return *calls;
}

}  // namespace

void StaticBatching::Combine(GameObject* root) {
    if (!root) return;
    std::vector<MeshRenderer*> renderers;
    root->GetComponentsInChildren(renderers, true);
    Calls_().push_back({root->GetHandle(), static_cast<int>(renderers.size())});
}

// The next Combine may reallocate the list, so do not hold references to its elements.
const std::vector<StaticBatchCall>& StaticBatching::Calls() {
    return Calls_();
}

}  // namespace km
