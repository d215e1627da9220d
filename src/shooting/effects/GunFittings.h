#pragma once
// GunFittings: the muzzle-effect cache and the gun-part handling shared by the weapon rig
// (ArmController) and a gun that carries its own effects (CsWeaponController).
//
// Muzzle effects: the battle loader's two maps (weapon id -> effect object) keep the instances
// for the process and share one instance between weapons whose rigs use the same template. For
// a weapon, its own entry is used, else another weapon's instance of the same template (found by
// its clone name, then cached under this weapon too), else a new inactive instance. The maps hold
// handles: an entry whose object is gone (it died with its scene) counts as absent.
//
// Gun parts: a part is an instance of "Prefabs/PartsOfGun/<name>" placed under the attach node
// of that name below the parts root, at the node's origin; attaching a part destroys the one
// held under the same node. Main thread only.

#include <cstdint>
#include <map>
#include <string>

#include <glm/glm.hpp>

#include "engine/content/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace gunfittings {

using EffectMap = std::map<int32_t, km::Handle<km::GameObject>>;
using PartMap = std::map<std::string, km::Handle<km::GameObject>>;

// Plays every particle system in `obj` and its children, inactive ones included.
void PlayParticles(km::GameObject& obj);

// The cached instance of `tmpl` for the weapon (see the header comment); null when a new
// instance cannot be made.
km::GameObject* CachedEffect(const km::Template& tmpl, EffectMap& map, int weaponId);

// The flash and the muzzle bullet effect for the weapon, each from its own shared map; a kind
// without a template leaves its handle as it is.
void LoadMuzzleEffects(int weaponId, const km::TemplateRef& flashTemplate, km::Handle<km::GameObject>& flash,
                       const km::TemplateRef& bulletTemplate, km::Handle<km::GameObject>& bullet);

// Moves the effect to `pos` (when set), turns it to look at `lookAt` (when set), activates it and
// plays its particles.
void PlaceEffect(km::GameObject& effect, const km::GameObject* pos, const glm::vec3* lookAt);

// Replaces the part held under `attachNode` with a new instance of "Prefabs/PartsOfGun/<partName>"
// under the node of that name below `partsRoot` (at the scene's top level when no node has the
// name) and records it in `parts`. Nothing when either name is empty; a missing template logs
// "PartsOfGun prefab is null !!!" (the old part is gone all the same). Returns the new part.
km::GameObject* AttachPart(km::GameObject* partsRoot, PartMap& parts, const std::string& partName,
                           const std::string& attachNode);

// Under the attach node, only the direct child named `partName` stays active. Nothing when either
// name is empty or the node is not found.
void DisplayPart(km::GameObject* partsRoot, const std::string& partName, const std::string& attachNode);

}  // namespace gunfittings
