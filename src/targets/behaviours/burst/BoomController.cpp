/*
 * Bursts a target into its pieces on death and plays an effect that is destroyed when it ends.
 * Awake collects the pieces as raw transform pointers, death has Explode throw them and then runs
 * PlayEffect, and both steps read the same outer and inner roots. mHasExploded lets the burst run
 * once, and the effect instance is followed by a handle until a delayed call removes it.
 */
#include "targets/behaviours/burst/BoomController.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/render/ParticleSystem.h"
#include "frame/async/CorvaneGame.h"
#include "frame/sound/SoundController.h"
#include "targets/behaviours/burst/BlastingPromptCtrl.h"
#include "targets/model/TargetObject.h"

void BoomController::Awake() {
    if (km::GameObject* inner = partsInnerRoot.Get())
        pieces = corvane::DirectChildren(&inner->GetTransform());
}

float BoomController::death(ShootResult*, ShootData*) {
    Explode(glm::vec3(0.0f, 0.0f, defaultExplosionForce));
    PlayEffect();
    if (targetObj)
        if (BlastingPromptCtrl* tip = targetObj->blastTipCtrl.Get()) tip->OnExplode();
    return 2.0f;
}

void BoomController::Explode(std::optional<glm::vec3> forceVector) {
    if (mHasExploded) return;
    mHasExploded = true;
    if (km::GameObject* outer = partsOuterRoot.Get()) outer->SetActive(false);
    km::GameObject* inner = partsInnerRoot.Get();
    if (inner) {
        inner->SetActive(true);
        if (SoundController::IsSoundOn()) corvane::PlayOneAtRandom(splashSounds, draw);
    }
    // Without a vector the magnitude is defaultExplosionForce and the base force zero. With (0, 0,
    // 300), as death passes by default, the magnitude is 300 and the same vector is also added to
    // the force on each piece that has a rigid body.
    const float m = forceVector ? glm::length(*forceVector) : defaultExplosionForce;
    const glm::vec3 b = forceVector ? *forceVector : glm::vec3(0.0f);
    const glm::vec3 axis = inner ? inner->GetTransform().Up() : GetGameObject()->GetTransform().Up();
    corvane::BurstParts(pieces, corvane::ModelTransform(targetObj, *GetGameObject()), axis, m, b,
                        corvane::PieceCollider::SwitchOn, draw);
}

void BoomController::PlayEffect() {
    km::GameObject* attach = effectAttach.Get();
    km::GameObject* outer = partsOuterRoot.Get();
    // The outer root may already be hidden by Explode; that does not matter, since only its
    // transform and its first child's are read.
    if (attach && outer && outer->GetTransform().GetChildCount() > 0)
        attach->GetTransform().SetLocalPosition(outer->GetTransform().GetChild(0)->GetLocalPosition());
    if (!effectPrefab) return;
    const glm::vec3 at = outer ? outer->GetTransform().GetLocalPosition() : glm::vec3(0.0f);
    km::GameObject* fx =
        attach ? km::Instantiate(*effectPrefab, &attach->GetTransform()) : km::Instantiate(*effectPrefab);
    if (!fx) return;
    // Set after instantiation so that the prefab's own pose is replaced; glm::quat takes w first,
    // so (1, 0, 0, 0) is the identity.
    fx->GetTransform().SetLocalPosition(at);
    fx->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    fx->GetTransform().SetLocalScale(glm::vec3(1.0f));
    std::vector<km::ParticleSystem*> systems;
    fx->GetComponentsInChildren<km::ParticleSystem>(systems, true);
    float longest = 0.0f;
    for (km::ParticleSystem* p : systems) {
        p->Play(false);
        longest = std::max(longest, p->main.duration);
    }
    // The object may be gone before the call runs, so the lambda keeps a handle and resolves it
    // then. With systems of 0.5 s and 2 s the delay is 2 s; with none it is 0.
    const km::Handle<km::GameObject> h = fx->GetHandle();
    corvane::Game::DelayedCall(
        [h] {
            if (km::GameObject* go = h.Get()) km::GameObject::Destroy(go);
        },
        longest);
}

KM_COMPONENT(BoomController, "BoomController", km::Field("partsOuterRoot", &BoomController::partsOuterRoot),
             km::Field("partsInnerRoot", &BoomController::partsInnerRoot),
             km::Field("splashSounds", &BoomController::splashSounds),
             km::Field("defaultExplosionForce", &BoomController::defaultExplosionForce),
             km::Field("effectPrefab", &BoomController::effectPrefab),
             km::Field("effectAttach", &BoomController::effectAttach));
