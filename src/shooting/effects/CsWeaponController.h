#pragma once
// CsWeaponController: the effects of a gun that carries its own muzzle effects, shell ejection
// and gun parts. Nothing in the game calls it yet.
//
// LoadMuzzleEffect, AttachToGun and DisplayGunMagzine are the weapon rig's (GunFittings: the
// shared muzzle-effect cache and the gun parts; no laser sight is set up here). Fire moves the
// flash to the muzzle, turns it towards the shot's fire-direction point, shows and plays it,
// moves and shows the muzzle bullet effect, then ejects an unpooled shell. MuzzleEffectHide
// hides both effects. Missing pieces make the steps that need them skip. Main thread only.

#include <map>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class ShootData;

class CsWeaponController : public km::Component {
public:
    // Root of the gun-part attach nodes.
    km::Handle<km::GameObject> partsOfGunAttach;
    // The ejection point and the shell template.
    km::Handle<km::GameObject> gunShellOuter;
    km::TemplateRef gunShellObj;
    km::Handle<km::GameObject> muzzleEffectPos;
    km::TemplateRef muzzleEffectPrefab;
    km::Handle<km::GameObject> muzzleEffect;
    km::TemplateRef muzzleBulletEffectPrefab;
    km::Handle<km::GameObject> muzzleBulletEffect;
    km::Handle<km::Animator> gunAnim;
    km::Handle<km::GameObject> arrowObj;
    // Attached gun parts by attach-node name.
    std::map<std::string, km::Handle<km::GameObject>> mPartsOfGunDict;

    void AttachToGun(const std::string& partName, const std::string& attachNode);
    void DisplayGunMagzine(const std::string& partName, const std::string& attachNode);
    void LoadMuzzleEffect(int weaponId);
    // Plays every particle system of the flash.
    void PlayMuzzleEffect();
    void Fire(const ShootData& data);
    void MuzzleEffectHide();

    void Awake() override;
};
