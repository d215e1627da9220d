/*
 * Bursts a piggy bank on death and reports where its key should drop. death runs Explode first and
 * then looks for the level view through the target's mediator; the burst itself is handed to the
 * shared helpers, with the pieces that Awake gathered. A hit changes nothing here, so the burst
 * and the key both hang on death.
 */
#include "targets/behaviours/burst/ExplodingKeyPig.h"

#include "battle/match/ShootMediator.h"
#include "battle/view/ShootView.h"
#include "engine/content/ComponentRegistry.h"
#include "frame/sound/SoundController.h"
#include "targets/model/TargetObject.h"

void ExplodingKeyPig::Awake() {
    corvane::FindPartRoots(*GetGameObject(), partsOuterRoot, partsInnerRoot, partsCommonRoot);
    splashSounds = corvane::AudioSourcesBelow(*GetGameObject());
    corvane::GatherPieces(partsInnerRoot, partsCommonRoot, pieces, origPositions, origRotations);
}

void ExplodingKeyPig::Start() {
    if (km::AudioSource* s = AwakeSound.Get(); s && SoundController::IsSoundOn()) s->Play();
}

float ExplodingKeyPig::death(ShootResult* sr, ShootData*) {
    Explode(glm::vec3(0.0f, 0.0f, defaultExplosionForce));
    ShootMediator* mediator = targetObj ? targetObj->mediator() : nullptr;
    // The cast picks out the level view; with another kind of view, or with no target or mediator,
    // view is null and no key is reported.
    auto* view = mediator ? dynamic_cast<ShootView*>(mediator->baseView.Get()) : nullptr;
    if (view) {
        // The pig's own position is the default; it is replaced when the shot has a hit collider
        // that still exists.
        glm::vec3 at = GetGameObject()->GetTransform().GetPosition();
        if (sr)
            if (km::Collider* c = sr->hitCollider.Get())
                at = c->GetGameObject()->GetTransform().GetPosition();
        // targetObj is not null here: a view can only come from a mediator, and that only from a
        // target.
        view->OnDropKey(targetObj->m_targetData.ID, at);
    }
    return 10.0f;
}

void ExplodingKeyPig::Explode(std::optional<glm::vec3> forceVector) {
    if (hasExploded) return;
    if (!splashSounds.empty() && SoundController::IsSoundOn()) {
        if (km::AudioSource* a = AwakeSound.Get()) a->Stop();
        corvane::PlayOneAtRandom(splashSounds, draw);
    }
    const float force = forceVector ? glm::length(*forceVector) : defaultExplosionForce;
    const glm::vec3 base = forceVector ? *forceVector : glm::vec3(0.0f);
    corvane::HideShell(*GetGameObject(), partsOuterRoot.Get(), partsInnerRoot.Get());
    if (km::Collider* c = extra_simple_c.Get()) c->SetEnabled(false);
    const km::GameObject* inner = partsInnerRoot.Get();
    const glm::vec3 axis = inner ? inner->GetTransform().Up() : GetGameObject()->GetTransform().Up();
    // With the (0, 0, 300) that death passes by default, force is 300 and base the same vector, so
    // each released piece gets a fixed push plus a random one around the model's forward.
    corvane::BurstParts(pieces, corvane::ModelTransform(targetObj, *GetGameObject()), axis, force, base,
                        corvane::PieceCollider::MakeConvex, draw);
    if (km::GameObject* fx = splashEffect.Get()) corvane::PlayParticles(*fx);
    hasExploded = true;
}

KM_COMPONENT(ExplodingKeyPig, "ExplodingKeyPig",
             km::Field("destroyAfterSeconds", &ExplodingKeyPig::destroyAfterSeconds),
             km::Field("defaultExplosionForce", &ExplodingKeyPig::defaultExplosionForce),
             km::Field("splashEffect", &ExplodingKeyPig::splashEffect),
             km::Field("stateTime", &ExplodingKeyPig::stateTime),
             km::Field("extra_simple_c", &ExplodingKeyPig::extra_simple_c),
             km::Field("ExtraCollider", &ExplodingKeyPig::ExtraCollider),
             km::Field("ExtraBody", &ExplodingKeyPig::ExtraBody),
             km::Field("AwakeSound", &ExplodingKeyPig::AwakeSound));
