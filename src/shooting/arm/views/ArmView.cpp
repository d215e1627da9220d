/*
 * Drives a gun through its weapon animator alone. A command that takes callbacks stores them
 * before it sets its trigger; the per-frame watch later sees the resulting state and fires each
 * stored callback once. Without the animator, callbacks are still stored, while triggers are
 * skipped and queries answer false or 0.
 */
#include "shooting/arm/views/ArmView.h"

#include <utility>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "shooting/arm/views/ArmViewFields.h"

km::Animator* ArmView::Gun(const char* command) const {
    km::Animator* gun = gunAnimator.Get();
    if (!gun) km::Log::Errorf("ArmView.{}: {} has no weapon animator", command, GetGameObject()->GetName());
    return gun;
}

// The state tests hold on every frame spent in a state, but FireOnce empties the slot, so a
// callback runs only on the first. One stored while the animator is already in its state fires at
// the next watch.
void ArmView::UpdateAnimState() {
    km::Animator* gun = gunAnimator.Get();
    if (!gun) return;
    if (InState(gun, "Fill_Before")) FireOnce(onFillEnterOnce);
    if (InState(gun, "Fill_After")) {
        gun->SetInteger("CostBullets", 0);
        FireOnce(onFillExitOnce);
    }
    if (InState(gun, "Idle")) {
        // Repeated on every idle frame, so a bullet count or trigger left over from an earlier
        // fill cannot start another.
        gun->SetInteger("CostBullets", 0);
        gun->ResetTrigger("Idle");
        gun->ResetTrigger("Fill");
        FireOnce(onShootIdleOnce);
    }
    if (InState(gun, "Ready")) {
        FireOnce(onFillAfterReady, gun, "Ready");
        FireOnce(onReadyOnce);
    }
    if (InState(gun, "Reload")) FireOnce(onShootReloadOnce);
}

void ArmView::Idle(Callback onIdleOnce) {
    onShootIdleOnce = std::move(onIdleOnce);
    if (km::Animator* gun = gunAnimator.Get()) {
        gun->SetTrigger("Idle");
        // A trigger stays set until a transition consumes it; an unused Ready could otherwise pull
        // the gun out of idle later.
        gun->ResetTrigger("Ready");
    }
}

void ArmView::Ready(Callback onceCallback, ReadyCallback fillAfterReady) {
    onReadyOnce = std::move(onceCallback);
    onFillAfterReady = std::move(fillAfterReady);
    if (km::Animator* gun = Gun("Ready")) gun->SetTrigger("Ready");
}

void ArmView::Aim() {
    km::Animator* gun = Gun("Aim");
    if (!gun) return;
    // Drops requests still pending from earlier commands, so that they cannot take the gun out of
    // aiming once it gets there.
    gun->ResetTrigger("Fill");
    gun->ResetTrigger("Ready");
    gun->ResetTrigger("Reload");
    gun->SetTrigger("Aim");
}

void ArmView::Fire() {
    if (km::Animator* gun = Gun("Fire")) gun->SetTrigger("Fire");
}

void ArmView::Reload(Callback onceCallback) {
    onShootReloadOnce = std::move(onceCallback);
    if (km::Animator* gun = Gun("Reload")) gun->SetTrigger("Reload");
}

void ArmView::Relax() {
    if (km::Animator* gun = Gun("Relax")) gun->SetTrigger("Relax");
}

void ArmView::Fill(int costBullets, Callback onEnterOnce, Callback onExitOnce) {
    onFillEnterOnce = std::move(onEnterOnce);
    onFillExitOnce = std::move(onExitOnce);
    km::Animator* gun = Gun("Fill");
    if (!gun) return;
    gun->SetInteger("CostBullets", costBullets);
    gun->SetTrigger("Fill");
}

void ArmView::LayDown() {
    km::Animator* gun = Gun("LayDown");
    if (!gun) return;
    gun->ResetTrigger("Aim");
    gun->ResetTrigger("Fill");
    gun->SetTrigger("LayDown");
}

void ArmView::LayUp() {
    km::Animator* gun = Gun("LayUp");
    if (!gun) return;
    gun->ResetTrigger("LayDown");
    gun->SetTrigger("LayUp");
}

void ArmView::LayDownIdle() {
    if (km::Animator* gun = Gun("LayDownIdle")) gun->SetTrigger("LayDownIdle");
}

void ArmView::LayUpIdle() {
    km::Animator* gun = Gun("LayUpIdle");
    if (!gun) return;
    gun->ResetTrigger("LayDownIdle");
    gun->SetTrigger("LayUpIdle");
}

bool ArmView::isAiming() const {
    const km::Animator* gun = Gun("isAiming");
    // Firing and reloading count as aiming, so during a shot both isAiming and isFiring are true.
    return InState(gun, "Aim") || InState(gun, "Fire") || InState(gun, "Reload");
}

bool ArmView::isManualFill() const {
    const km::Animator* gun = Gun("isManualFill");
    // Fire is left out, so this is false during a shot although isAiming is true.
    return InState(gun, "Aim") || InState(gun, "Reload") || InState(gun, "Idle");
}

bool ArmView::isFiring() const {
    return InState(Gun("isFiring"), "Fire");
}

bool ArmView::isIdle() const {
    return InState(Gun("isIdle"), "Idle");
}

float ArmView::GetAnimLen(std::string_view clipName) const {
    const km::Animator* gun = Gun("GetAnimLen");
    return gun ? gun->GetClipLength(clipName) : 0.0f;
}

void ArmView::SetFillWeaponSpeed(float speed) {
    km::Animator* gun = gunAnimator.Get();
    // Zero or negative speeds are ignored and the previous value stays: after 1.5, a call with 0
    // leaves 1.5.
    if (speed > 0 && gun) gun->SetFloat("MulSpeed", speed);
}

void ArmView::SetFireSpeed(float speed) {
    km::Animator* gun = gunAnimator.Get();
    if (speed > 0 && gun) gun->SetFloat("FireSpeed", speed);
}

KM_COMPONENT(ArmView, "ArmView", KM_ARM_VIEW_FIELDS(ArmView));
