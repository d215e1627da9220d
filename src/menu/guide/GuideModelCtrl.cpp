/*
 * Turns a guide step number into an animator trigger.
 */
#include "menu/guide/GuideModelCtrl.h"

#include <string>

#include "engine/content/ComponentRegistry.h"

void GuideModelCtrl::SetModelState(int order) {
    // Steps 0 and 4, for example, return here, so no unknown trigger name is built.
    if (order < 1 || order > 3) return;
    if (km::Animator* animator = mAni.Get()) animator->SetTrigger("Guide_" + std::to_string(order));
}

KM_COMPONENT(GuideModelCtrl, "GuideModelCtrl", km::Field("mAni", &GuideModelCtrl::mAni));
