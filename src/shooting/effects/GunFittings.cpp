/*
 * Finds or creates muzzle effects and gun parts, and shows them. Effects go through CachedEffect,
 * which leaves a new instance hidden until PlaceEffect moves, turns, activates and plays it. Parts
 * are recorded by attach-node name in the caller's map, so a node holds at most one recorded part.
 * Both maps store handles, so each lookup has to check that the object still exists.
 */
#include "shooting/effects/GunFittings.h"

#include <memory>
#include <vector>

#include "battle/StaticObjectManager.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/util/OrvexUtils.h"

namespace gunfittings {

namespace {

km::Transform* AttachNode(km::GameObject* partsRoot, const std::string& attachNode) {
    return partsRoot ? OrvexUtils::FindChild(&partsRoot->GetTransform(), attachNode) : nullptr;
}

}  // namespace

void PlayParticles(km::GameObject& obj) {
    std::vector<km::ParticleSystem*> systems;
    obj.GetComponentsInChildren<km::ParticleSystem>(systems, true);
    for (km::ParticleSystem* p : systems)
        p->Play(false);
}

km::GameObject* CachedEffect(const km::Template& tmpl, EffectMap& map, int weaponId) {
    auto own = map.find(weaponId);
    if (own != map.end()) {
        // An entry whose object is gone falls through and is overwritten below.
        if (km::GameObject* obj = own->second.Get()) return obj;
    }
    // Instances are matched by name alone: a template "Flash" looks for "Flash(Clone)", so two
    // templates with the same name share one instance.
    const std::string cloneName = tmpl.GetName() + "(Clone)";
    for (const auto& [id, handle] : map) {
        km::GameObject* obj = handle.Get();
        if (!obj || obj->GetName() != cloneName) continue;
        // This may insert into the map being walked. That is sound because std::map insertion
        // keeps references such as `handle` valid, and the loop is left straight after.
        map[weaponId] = handle;
        return obj;
    }
    km::GameObject* made = km::Instantiate(tmpl);
    if (!made) return nullptr;
    made->SetActive(false);
    map[weaponId] = made->GetHandle();
    return made;
}

void LoadMuzzleEffects(int weaponId, const km::TemplateRef& flashTemplate, km::Handle<km::GameObject>& flash,
                       const km::TemplateRef& bulletTemplate, km::Handle<km::GameObject>& bullet) {
    // The flash and the bullet effect use separate maps because both are keyed by the same weapon
    // id. If no instance can be made, the old handle stays.
    if (flashTemplate)
        if (km::GameObject* fx =
                CachedEffect(*flashTemplate, StaticObjectManager::muzzleEffectDic(), weaponId))
            flash = fx->GetHandle();
    if (bulletTemplate)
        if (km::GameObject* fx =
                CachedEffect(*bulletTemplate, StaticObjectManager::muzzleBulletEffectDic(), weaponId))
            bullet = fx->GetHandle();
}

void PlaceEffect(km::GameObject& effect, const km::GameObject* pos, const glm::vec3* lookAt) {
    // The move comes before the turn, since LookAt works out the direction from the current
    // position.
    if (pos) effect.GetTransform().SetPosition(pos->GetTransform().GetPosition());
    if (lookAt) effect.GetTransform().LookAt(*lookAt);
    effect.SetActive(true);
    PlayParticles(effect);
}

km::GameObject* AttachPart(km::GameObject* partsRoot, PartMap& parts, const std::string& partName,
                           const std::string& attachNode) {
    if (partName.empty() || attachNode.empty()) return nullptr;
    auto held = parts.find(attachNode);
    if (held != parts.end()) {
        // The handle may be empty if the old part is already gone; the entry is erased either way.
        if (km::GameObject* old = held->second.Get()) km::GameObject::Destroy(old);
        parts.erase(held);
    }
    const auto asset = Qel::Loader::ResLoaderMgr::Instance().Load("Prefabs/PartsOfGun/" + partName, "",
                                                                  Qel::Loader::ResCacheMode::Template);
    const auto tmpl = std::dynamic_pointer_cast<const km::Template>(asset);
    if (!tmpl) {
        km::Log::Error("PartsOfGun prefab is null !!!");
        return nullptr;
    }
    km::GameObject* part = km::Instantiate(*tmpl, AttachNode(partsRoot, attachNode));
    if (!part) return nullptr;
    // Set after parenting, so these values are relative to the attach node and replace any offset,
    // scale or turn stored in the template.
    part->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    part->GetTransform().SetLocalScale(glm::vec3(1.0f));
    part->GetTransform().SetLocalRotation(glm::identity<glm::quat>());
    parts[attachNode] = part->GetHandle();
    return part;
}

void DisplayPart(km::GameObject* partsRoot, const std::string& partName, const std::string& attachNode) {
    if (partName.empty() || attachNode.empty()) return;
    km::Transform* node = AttachNode(partsRoot, attachNode);
    if (!node) return;
    for (int i = 0; i < node->GetChildCount(); ++i) {
        km::GameObject* child = node->GetChild(i)->GetGameObject();
        // The name must match exactly; if no child matches, all direct children end up hidden.
        child->SetActive(child->GetName() == partName);
    }
}

}  // namespace gunfittings
