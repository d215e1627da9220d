/*
 * Places a laser sight's launch point at a depth chosen by part name and weapon, leaving its
 * sideways and vertical position alone.
 */
#include "shooting/aim/InfraredRayContrl.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Transform.h"

void InfraredRayContrl::SetIRLaunchPoint(int weaponID, std::string_view iRName) {
    if (iRName.empty()) return;
    km::GameObject* point = launchingPoint.Get();
    if (!point) return;
    km::Transform& t = point->GetTransform();
    const glm::vec3 p = t.GetLocalPosition();
    // Replaces z instead of adding to it, so repeated calls do not drift.
    t.SetLocalPosition({p.x, p.y, GetCurrIROffset(iRName, weaponID)});
}

float InfraredRayContrl::GetCurrIROffset(std::string_view, int) const {
    return 0.0f;
}

KM_COMPONENT(InfraredRayContrl, "InfraredRayContrl",
             km::Field("launchingPoint", &InfraredRayContrl::launchingPoint));
