/*
 * Creates a wood-splinter effect, bursts its pieces and schedules its removal. WoodBreakEffect
 * positions and scales the object before it calls Explode, because the burst takes the object's
 * transform as its reference. Explode throws the pieces that Awake collected.
 */
#include "targets/effects/WoodBreakEffectController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "frame/async/CorvaneGame.h"
#include "frame/res/ResourcePaths.h"
#include "frame/util/TarvoUtils.h"

void WoodBreakEffectController::Awake() {
    pieces = corvane::DirectChildren(&GetGameObject()->GetTransform());
}

void WoodBreakEffectController::Explode(float force) {
    const km::Transform& t = GetGameObject()->GetTransform();
    corvane::BurstParts(pieces, t, t.Up(), force, glm::vec3(0.0f, 0.0f, force),
                        corvane::PieceCollider::SwitchOn, draw);
    // The delayed call runs after this function has returned, so it captures a handle and not a
    // pointer; if the object is already gone by then, nothing is destroyed.
    const km::Handle<km::GameObject> h = GetGameObject()->GetHandle();
    corvane::Game::DelayedCall(
        [h] {
            if (km::GameObject* go = h.Get()) km::GameObject::Destroy(go);
        },
        2.0f);
}

void WoodBreakEffectController::WoodBreakEffect(float defaultForce, const glm::vec3& pos, float woodScale) {
    km::GameObject* go =
        tarvo::Utils::CreateGameObjectWithName(ResourcePaths::WoodBreakEffect, nullptr, glm::vec3(0.0f));
    if (!go) return;
    go->GetTransform().SetPosition(pos);
    go->GetTransform().SetLocalScale(glm::vec3(woodScale));
    if (auto* c = go->GetComponent<WoodBreakEffectController>()) c->Explode(defaultForce);
}

KM_COMPONENT(WoodBreakEffectController, "WoodBreakEffectController");
