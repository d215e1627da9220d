/*
 * Switches the rig's animators between reloading and idling, setting the bool together with the
 * directly played state so that the two agree.
 */
#include "shooting/arm/views/NewModelArmView.h"

#include "engine/content/ComponentRegistry.h"
#include "shooting/arm/views/ArmViewFields.h"

void NewModelArmView::PlayReloadAnim(float speed) {
    for (km::Animator* a : {gunAnimator.Get(), armAnimator.Get(), shellAnimator.Get()}) {
        if (!a) continue;
        a->SetBool("IsReloading", true);
        a->Play("Reload");
        a->SetSpeed(speed);
    }
}

void NewModelArmView::PlayIdleAnim() {
    if (km::Animator* gun = gunAnimator.Get()) {
        // The weapon animator may have been disabled, so it is enabled before it is told to play;
        // the other two are not touched in this way.
        gun->SetEnabled(true);
        gun->SetBool("IsReloading", false);
        gun->Play("Idle");
    }
    for (km::Animator* a : {armAnimator.Get(), shellAnimator.Get()}) {
        if (!a) continue;
        a->SetBool("IsReloading", false);
        a->Play("Idle");
    }
}

KM_COMPONENT(NewModelArmView, "NewModelArmView", KM_ARM_VIEW_FIELDS(NewModelArmView));
