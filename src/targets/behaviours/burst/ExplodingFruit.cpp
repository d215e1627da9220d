/*
 * Blows a fruit apart: the shell is hidden and the loose pieces are released with random forces
 * and spins. Awake finds the part roots by name and fills the pieces list that Explode and Reset
 * walk, so it has to run before either. hit and death both go through Explode, where hasExploded
 * lets the first one act; they differ in the time they answer. FallDown is a separate path that
 * releases a single body and leaves the pieces alone.
 */
#include "targets/behaviours/burst/ExplodingFruit.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/DelayedCalls.h"
#include "engine/physics/Colliders.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "frame/sound/SoundController.h"
#include "targets/model/TargetObject.h"

void ExplodingFruit::Awake() {
    corvane::FindPartRoots(*GetGameObject(), partsOuterRoot, partsInnerRoot, partsCommonRoot);
    splashSounds = corvane::AudioSourcesBelow(*GetGameObject());
    // The local poses are stored here, before a burst can move the pieces; Reset puts them back
    // from these maps.
    corvane::GatherPieces(partsInnerRoot, partsCommonRoot, pieces, origPositions, origRotations);
    if (km::GameObject* g = goldCollison.Get()) g->GetTransform().SetPosition(glm::vec3(0.0f));
}

void ExplodingFruit::Start() {
    if (km::AudioSource* s = AwakeSound.Get(); s && SoundController::IsSoundOn()) s->Play();
}

float ExplodingFruit::hit(ShootResult*, ShootData*, int) {
    Explode(glm::vec3(0.0f, 0.0f, defaultExplosionForce));
    return 10.0f;
}

float ExplodingFruit::death(ShootResult*, ShootData*) {
    Explode(glm::vec3(0.0f, 0.0f, defaultExplosionForce));
    // Returned even when an earlier hit has already done the burst, in which case Explode leaves
    // at once.
    return destoryTime;
}

void ExplodingFruit::Explode(std::optional<glm::vec3> forceVector) {
    if (hasExploded) return;
    const bool soundOn = SoundController::IsSoundOn();
    // An ExplodeSound that is set takes this branch even with sound off, so the splash sounds
    // stand in for a missing source and not for a muted one.
    if (km::AudioSource* s = ExplodeSound.Get()) {
        if (soundOn) s->Play();
    } else if (!splashSounds.empty() && soundOn) {
        if (km::AudioSource* a = AwakeSound.Get()) a->SetEnabled(false);
        corvane::PlayOneAtRandom(splashSounds, draw);
    }
    const float force = forceVector ? glm::length(*forceVector) : defaultExplosionForce;
    corvane::HideShell(*GetGameObject(), partsOuterRoot.Get(), partsInnerRoot.Get());
    if (km::Collider* c = extra_simple_c.Get()) c->SetEnabled(false);

    const km::Transform& own = corvane::ModelTransform(targetObj, *GetGameObject());
    // Uses the father's model if there is a father, else the fruit's own. A father without a model
    // falls back to own, which itself falls back to this object's transform.
    const km::Transform& ref =
        corvane::ModelTransform(targetObj && targetObj->FatherObj ? targetObj->FatherObj : targetObj, own);
    for (km::Transform* piece : pieces) {
        // All three are drawn before the body check, so a piece without a body uses up the same
        // number of draws and the sequence for later pieces does not shift.
        const float r1 = corvane::BurstRange(draw, 0.2f, 0.5f);
        const float r2 = corvane::BurstRange(draw, -0.5f, 0.5f);
        const float r3 = corvane::BurstRange(draw, -5.0f, 5.0f);
        km::GameObject* go = piece->GetGameObject();
        if (km::MeshCollider* mc = go->GetComponent<km::MeshCollider>()) mc->SetConvex(true);
        km::Rigidbody* body = go->GetComponent<km::Rigidbody>();
        if (!body) continue;
        body->SetKinematic(false);
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        // With force 300, r1 0.4 and r2 -0.1 this is 300 along ref's forward, 120 along own's up
        // and -30 along own's right. The direction is not normalised, so a wider spread also means
        // a stronger push.
        body->AddForce((ref.Forward() + r1 * own.Up() + r2 * own.Right()) * force);
        body->AddRelativeTorque(own.Forward() * -20.0f * r3);
    }
    if (km::GameObject* fx = splashEffect.Get()) {
        fx->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
        fx->GetTransform().SetPosition(GetGameObject()->GetTransform().GetPosition());
        corvane::PlayParticles(*fx);
    }
    // The name has to match the km::Op registered at the end of the file; a value of 0 or less
    // schedules nothing.
    if (destroyAfterSeconds > 0.0f) km::DelayedCalls::Invoke(*this, "Deactivate", destroyAfterSeconds);
    hasExploded = true;
}

void ExplodingFruit::FallDown() {
    km::Rigidbody* body = ExtraBody.Get();
    if (!body || ExtraCollider.empty()) return;
    for (const auto& c : ExtraCollider)
        if (km::Collider* col = c.Get()) col->SetEnabled(true);
    body->SetKinematic(false);
    body->SetUseGravity(true);
}

void ExplodingFruit::Reset() {
    for (km::Transform* t : pieces) {
        t->SetLocalPosition(origPositions[t]);
        t->SetLocalRotation(origRotations[t]);
    }
    if (km::GameObject* common = partsCommonRoot.Get())
        for (km::Transform* t : corvane::DirectChildren(&common->GetTransform()))
            if (km::Rigidbody* b = t->GetGameObject()->GetComponent<km::Rigidbody>()) b->SetKinematic(true);
    if (km::GameObject* inner = partsInnerRoot.Get()) inner->SetActive(false);
    if (km::Renderer* r = GetGameObject()->GetComponent<km::Renderer>()) r->SetEnabled(true);
    if (km::Collider* c = GetGameObject()->GetComponent<km::Collider>()) c->SetEnabled(true);
    hasExploded = false;
}

KM_COMPONENT(ExplodingFruit, "ExplodingFruit",
             km::Field("destroyAfterSeconds", &ExplodingFruit::destroyAfterSeconds),
             km::Field("defaultExplosionForce", &ExplodingFruit::defaultExplosionForce),
             km::Field("splashEffect", &ExplodingFruit::splashEffect),
             km::Field("destoryTime", &ExplodingFruit::destoryTime),
             km::Field("stateTime", &ExplodingFruit::stateTime),
             km::Field("extra_simple_c", &ExplodingFruit::extra_simple_c),
             km::Field("ExtraCollider", &ExplodingFruit::ExtraCollider),
             km::Field("ExtraBody", &ExplodingFruit::ExtraBody),
             km::Field("goldCollison", &ExplodingFruit::goldCollison),
             km::Field("AwakeSound", &ExplodingFruit::AwakeSound),
             km::Field("ExplodeSound", &ExplodingFruit::ExplodeSound),
             km::Field("attchArrowRoot", &ExplodingFruit::attchArrowRoot),
             km::Op("Deactivate", &ExplodingFruit::Deactivate));
