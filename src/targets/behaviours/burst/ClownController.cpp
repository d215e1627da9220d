/*
 * Opens the box by trigger once the accumulated frame time reaches the start delay, then switches
 * its own updates off; hits go straight to the animator.
 */
#include "targets/behaviours/burst/ClownController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "targets/model/TargetObject.h"

void ClownController::Update() {
    delayUpdate += static_cast<float>(km::Time::DeltaTime());
    const float startDelay = targetObj ? targetObj->m_targetData.CtrlAniStartDelay : 0.0f;
    if (delayUpdate < startDelay) return;
    if (km::Animator* a = anim.Get()) a->SetTrigger("openBox");
    SetEnabled(false);
}

float ClownController::hit(ShootResult* sr, ShootData*, int) {
    if (!sr) return 0.0f;
    if (km::Animator* a = anim.Get()) {
        // An opening trigger not yet consumed is cleared, so that it does not compete with the
        // hit.
        a->ResetTrigger("openBox");
        a->ResetTrigger("hit");
        a->SetTrigger("hit");
    }
    return 0.0f;
}

KM_COMPONENT(ClownController, "ClownController", km::Field("anim", &ClownController::anim));
