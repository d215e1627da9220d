/*
 * Turns shooting commands into matching triggers on the arm and weapon animators, so that both
 * play the same step of a shot. A command that takes a callback stores it and sets the triggers;
 * UpdateAnimState later fires it, once the arm animator has reached the state. Commands fetch
 * their animators through Both, which refuses when either is missing, while the queries need the
 * weapon animator alone and go through Gun.
 */
#include "shooting/arm/views/BowArmView.h"

#include <utility>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/events/Messenger.h"
#include "shooting/arm/views/ArmViewFields.h"

// Both out-parameters are written even when the result is false, so either may then be null. With
// neither animator present the error names the arm.
bool BowArmView::Both(const char* command, km::Animator*& arm, km::Animator*& gun) const {
    arm = armAnimator.Get();
    gun = gunAnimator.Get();
    if (arm && gun) return true;
    km::Log::Errorf("BowArmView.{}: {} has no {} animator", command, GetGameObject()->GetName(),
                    arm ? "weapon" : "arm");
    return false;
}

km::Animator* BowArmView::Gun(const char* command) const {
    km::Animator* gun = gunAnimator.Get();
    if (!gun)
        km::Log::Errorf("BowArmView.{}: {} has no weapon animator", command, GetGameObject()->GetName());
    return gun;
}

void BowArmView::UpdateAnimState() {
    // Read directly instead of through Both, which would log an error line on each watched frame
    // of an incomplete rig.
    km::Animator* arm = armAnimator.Get();
    km::Animator* gun = gunAnimator.Get();
    if (!arm || !gun) return;
    if (InState(arm, "Idle")) {
        arm->ResetTrigger("Idle");
        gun->ResetTrigger("Idle");
        FireOnce(onShootIdleOnce);
    }
    if (InState(arm, "Ready")) {
        FireOnce(onFillAfterReady, gun, "Ready");
        arm->ResetTrigger("Ready");
        gun->ResetTrigger("Ready");
        FireOnce(onReadyOnce);
    }
}

void BowArmView::Idle(Callback onIdleOnce) {
    // The callback is replaced before the animators are checked, so it stays stored even when the
    // command gives up.
    onShootIdleOnce = std::move(onIdleOnce);
    km::Animator *arm, *gun;
    if (!Both("Idle", arm, gun)) return;
    arm->SetTrigger("Idle");
    gun->SetTrigger("Idle");
}

void BowArmView::Relax() {
    km::Animator *arm, *gun;
    if (!Both("Relax", arm, gun)) return;
    arm->SetTrigger("Idle");
    gun->SetTrigger("Idle");
}

void BowArmView::Ready(Callback onceCallback, ReadyCallback fillAfterReady) {
    onReadyOnce = std::move(onceCallback);
    onFillAfterReady = std::move(fillAfterReady);
    km::Animator *arm, *gun;
    if (!Both("Ready", arm, gun)) return;
    gun->SetTrigger("Ready");
    arm->SetTrigger("Ready");
}

void BowArmView::Aim() {
    km::Animator *arm, *gun;
    if (!Both("Aim", arm, gun)) return;
    arm->SetTrigger("Aim");
    gun->SetTrigger("Aim");
}

void BowArmView::Fire() {
    km::Animator *arm, *gun;
    if (!Both("Fire", arm, gun)) return;
    // An "Aim" still pending is withdrawn first, so that it cannot pull the bow back into aiming
    // after the shot.
    arm->ResetTrigger("Aim");
    gun->ResetTrigger("Aim");
    arm->SetTrigger("Fire");
    gun->SetTrigger("Fire");
    km::Messenger::Broadcast("STOP_BREATH_NOISE");
}

bool BowArmView::isAiming() const {
    const km::Animator* gun = Gun("isAiming");
    return InState(gun, "Aim") || InState(gun, "Fire") || InState(gun, "Reload");
}

bool BowArmView::isFiring() const {
    return InState(Gun("isFiring"), "Fire");
}

bool BowArmView::isIdle() const {
    return InState(Gun("isIdle"), "Idle");
}

float BowArmView::GetAnimLen(std::string_view clipName) const {
    const km::Animator* gun = Gun("GetAnimLen");
    return gun ? gun->GetClipLength(clipName) : 0.0f;
}

KM_COMPONENT(BowArmView, "BowArmView", KM_ARM_VIEW_FIELDS(BowArmView),
             km::Field("bowArrow", &BowArmView::bowArrow));
