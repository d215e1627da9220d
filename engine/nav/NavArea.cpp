/*
 * Keeps a list of handles to the enabled areas and finds which one a point belongs to. OnEnable
 * adds a handle and OnDisable removes it. The lookups still check each entry, because a handle may
 * give null or its area may be inactive.
 */
#include "engine/nav/NavArea.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Resettable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace km {
namespace {

std::vector<Handle<NavArea>>& Areas() {
    static Resettable<std::vector<Handle<NavArea>>> areas("km.nav.areas", ResetLayer::Scene);
    return *areas;
}

}  // namespace

void NavArea::OnEnable() {
    Areas().push_back(GetHandleAs<NavArea>());
}

void NavArea::OnDisable() {
    auto& areas = Areas();
    const Handle<NavArea> self = GetHandleAs<NavArea>();
    areas.erase(std::remove(areas.begin(), areas.end(), self), areas.end());
}

// Height plays no part here, and size.y is the extent along z. With size 10 by 10 centred on the
// origin, x = 5 is inside and x = 5.1 is not.
bool NavArea::Holds(const glm::vec3& point) const {
    const glm::vec3 c = GetTransform().GetPosition();
    return std::abs(point.x - c.x) <= size.x * 0.5f && std::abs(point.z - c.z) <= size.y * 0.5f;
}

float NavArea::Height() const {
    return GetTransform().GetPosition().y;
}

NavArea* NavArea::At(const glm::vec3& point) {
    NavArea* best = nullptr;
    float bestGap = 0.0f;
    for (const Handle<NavArea>& h : Areas()) {
        NavArea* a = h.Get();
        if (!a || !a->IsActiveAndEnabled() || !a->Holds(point)) continue;
        const float gap = std::abs(point.y - a->Height());
        // Strictly less, so the earlier entry wins a tie: for a point at y 2, areas at heights 0
        // and 4 both have gap 2.
        if (!best || gap < bestGap) {
            best = a;
            bestGap = gap;
        }
    }
    return best;
}

bool NavArea::Any() {
    for (const Handle<NavArea>& h : Areas())
        if (NavArea* a = h.Get(); a && a->IsActiveAndEnabled()) return true;
    return false;
}

}  // namespace km
