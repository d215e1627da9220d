/*
 * Forwards the gun-part and muzzle-effect work to gunfittings and holds the handles those
 * functions fill. LoadMuzzleEffect fills the two effect handles that Fire, PlayMuzzleEffect and
 * MuzzleEffectHide use, so it comes before them unless the handles are already set. Each step
 * tests its own handles, so one absent piece does not stop the others.
 */
#include "shooting/effects/CsWeaponController.h"

#include "engine/content/ComponentRegistry.h"
#include "shooting/effects/GunFittings.h"
#include "shooting/effects/GunShellController.h"
#include "shooting/record/ShootData.h"

void CsWeaponController::Awake() {
    // Forgets the recorded parts without destroying their objects.
    mPartsOfGunDict.clear();
}

void CsWeaponController::AttachToGun(const std::string& partName, const std::string& attachNode) {
    gunfittings::AttachPart(partsOfGunAttach.Get(), mPartsOfGunDict, partName, attachNode);
}

void CsWeaponController::DisplayGunMagzine(const std::string& partName, const std::string& attachNode) {
    // Switches children that are already under the node; mPartsOfGunDict is neither read nor
    // changed.
    gunfittings::DisplayPart(partsOfGunAttach.Get(), partName, attachNode);
}

void CsWeaponController::LoadMuzzleEffect(int weaponId) {
    gunfittings::LoadMuzzleEffects(weaponId, muzzleEffectPrefab, muzzleEffect, muzzleBulletEffectPrefab,
                                   muzzleBulletEffect);
}

void CsWeaponController::PlayMuzzleEffect() {
    // Neither moves nor activates the flash, unlike Fire.
    if (km::GameObject* flash = muzzleEffect.Get()) gunfittings::PlayParticles(*flash);
}

void CsWeaponController::Fire(const ShootData& data) {
    const km::GameObject* pos = muzzleEffectPos.Get();
    // Without a muzzle position the flash stays where it is, but is still turned, shown and
    // played.
    if (km::GameObject* flash = muzzleEffect.Get())
        gunfittings::PlaceEffect(*flash, pos, &data.fireDirectDestPos);
    if (km::GameObject* bullet = muzzleBulletEffect.Get()) {
        if (pos) bullet->GetTransform().SetPosition(pos->GetTransform().GetPosition());
        bullet->SetActive(true);
    }
    GunShellController::SpawnFromWeapon(gunShellOuter.Get(), gunShellObj);
}

void CsWeaponController::MuzzleEffectHide() {
    // Hidden rather than destroyed, because the cache may share these instances with other
    // weapons.
    if (km::GameObject* flash = muzzleEffect.Get()) flash->SetActive(false);
    if (km::GameObject* bullet = muzzleBulletEffect.Get()) bullet->SetActive(false);
}

KM_COMPONENT(CsWeaponController, "CsWeaponController",
             km::Field("partsOfGunAttach", &CsWeaponController::partsOfGunAttach),
             km::Field("gunShellOuter", &CsWeaponController::gunShellOuter),
             km::Field("gunShellObj", &CsWeaponController::gunShellObj),
             km::Field("muzzleEffectPos", &CsWeaponController::muzzleEffectPos),
             km::Field("muzzleEffectPrefab", &CsWeaponController::muzzleEffectPrefab),
             km::Field("muzzleEffect", &CsWeaponController::muzzleEffect),
             km::Field("muzzleBulletEffectPrefab", &CsWeaponController::muzzleBulletEffectPrefab),
             km::Field("muzzleBulletEffect", &CsWeaponController::muzzleBulletEffect),
             km::Field("gunAnim", &CsWeaponController::gunAnim),
             km::Field("arrowObj", &CsWeaponController::arrowObj));
