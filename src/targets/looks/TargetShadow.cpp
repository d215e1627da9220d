/*
 * Start must run before the first LateUpdate, which otherwise writes the identity rotation.
 */
#include "targets/looks/TargetShadow.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(TargetShadow, "TargetShadow");

void TargetShadow::Start() {
    original_Rot = GetTransform().GetRotation();
}

void TargetShadow::LateUpdate() {
    GetTransform().SetRotation(original_Rot);
}
