/*
 * Shows and hides the effect objects of one bullet through the stages of a shot. Awake must run
 * first, as it builds the id maps that the later lookups use. OnFire stores a copy of the shot,
 * OnMiss and OnDone read it to pick the hit effect, and OnReuse clears it for the next shot.
 */
#include "shooting/bullet/BulletController.h"

#include <charconv>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "frame/async/CorvaneGame.h"

namespace corvane {

namespace {

void Show(const km::Handle<km::GameObject>& h, bool show) {
    if (km::GameObject* o = h.Get()) o->SetActive(show);
}

const km::Handle<km::GameObject>* Mapped(const std::map<int32_t, km::Handle<km::GameObject>>& dic,
                                         int32_t id) {
    const auto it = dic.find(id);
    return it == dic.end() ? nullptr : &it->second;
}

// The whole name must parse: "12" gives 12, while "12a", "+12" and an empty name are logged and
// skipped. "12" and "012" give the same id, and emplace then keeps the earlier one. Handles that
// are already dead are passed over silently.
void Fill(const std::vector<km::Handle<km::GameObject>>& from,
          std::map<int32_t, km::Handle<km::GameObject>>& to) {
    for (const auto& h : from) {
        const km::GameObject* o = h.Get();
        if (!o) continue;
        const std::string& name = o->GetName();
        int32_t id = 0;
        const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), id);
        if (ec != std::errc() || end != name.data() + name.size()) {
            km::Log::Errorf("BulletController: effect \"{}\" is not named by a weapon id, skipped", name);
            continue;
        }
        to.emplace(id, h);
    }
}

}  // namespace

void BulletController::Awake() {
    Fill(specTailingEffects, specTailingEffectDic);
    Fill(specHitEffects, specHitEffectDic);
}

void BulletController::OnFire(const ShootData& data) {
    currShootData = data;
    if (data.weaponType == WeaponType::Riflt) {
        Show(commonFlyingEffect, true);
        const km::Handle<km::GameObject> self = GetGameObject()->GetHandle();
        // The callback holds a handle, so a bullet destroyed during the delay is left alone.
        Game::DelayedCall(
            [self] {
                if (km::GameObject* o = self.Get()) o->SetActive(true);
            },
            kShowDelay, GetGameObject());
    }
    // Comes after the weapon type branch so that a tail mapped for the weapon replaces the common
    // effect just shown.
    if (const auto* tail = Mapped(specTailingEffectDic, data.weaponId)) {
        Show(commonFlyingEffect, false);
        Show(*tail, true);
    }
}

void BulletController::OnMiss() {
    Show(commonFlyingEffect, false);
    GetGameObject()->SetActive(false);
    if (currShootData) ShowSpecHitEffect(*currShootData);
}

void BulletController::ShowSpecHitEffect(const ShootData& data) {
    const auto* hit = Mapped(specHitEffectDic, data.weaponId);
    km::GameObject* o = hit ? hit->Get() : nullptr;
    if (!o) return;
    o->SetActive(true);
    km::Transform& t = o->GetTransform();
    // Detached before placing, so the scale of 1 is not multiplied by a parent's and the effect
    // stays visible when the bullet's object is hidden. The world rotation is kept.
    t.SetParent(nullptr, true);
    t.SetPosition(data.fireDestPos);
    t.SetLocalScale(glm::vec3(1.0f));
}

void BulletController::OnDone() {
    Show(commonFlyingEffect, false);
    if (!currShootData) return;
    ShowSpecHitEffect(*currShootData);
    if (const auto* tail = Mapped(specTailingEffectDic, currShootData->weaponId)) Show(*tail, false);
}

void BulletController::OnReuse() {
    // With no shot held, a late OnMiss or OnDone shows no hit effect.
    currShootData.reset();
    Show(commonFlyingEffect, false);
    GetGameObject()->SetActive(false);
    HideSpecEffects();
}

void BulletController::HideSpecEffects() {
    // Walks the lists, not the maps, to reach effects that were left out of the maps for a bad or
    // duplicate name.
    for (const auto* list : {&specTailingEffects, &specHitEffects})
        for (const auto& h : *list)
            Show(h, false);
}

}  // namespace corvane

KM_COMPONENT(corvane::BulletController, "corvane.BulletController",
             km::Field("commonFlyingEffect", &corvane::BulletController::commonFlyingEffect),
             km::Field("specTailingEffects", &corvane::BulletController::specTailingEffects),
             km::Field("specHitEffects", &corvane::BulletController::specHitEffects));
