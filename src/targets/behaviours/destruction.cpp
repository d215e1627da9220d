#include "targets/behaviours/destruction.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/DelayedCalls.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "frame/async/CorvaneGame.h"
#include "frame/sound/SoundController.h"
#include "targets/model/TargetObject.h"

void destruction::Start() {
    if (AutoDestroy) km::DelayedCalls::Invoke(*this, "Crushing", AutoDestTime);
    if (km::AudioSource* s = GetGameObject()->GetComponent<km::AudioSource>()) {
        mAudioSource = s->GetHandleAs<km::AudioSource>();
        s->SetPitch(corvane::BurstRange(draw, 0.7f, 1.1f));
    }
    for (const auto& h : HidingObjs)
        if (km::GameObject* go = h.Get()) go->SetActive(true);
}

void destruction::Crushing() {
    for (const auto& h : HidingObjs)
        if (km::GameObject* go = h.Get()) go->SetActive(false);
    if (km::GameObject* fx = FX.Get()) fx->SetActive(true);
    if (km::AudioSource* s = mAudioSource.Get(); s && SoundController::IsSoundOn()) s->Play();
    km::GameObject* own = GetGameObject();
    if (km::Renderer* r = own->GetComponent<km::Renderer>()) r->SetEnabled(false);
    if (km::Collider* c = own->GetComponent<km::Collider>()) c->SetEnabled(false);
    if (km::Rigidbody* b = own->GetComponent<km::Rigidbody>()) b->SetKinematic(true);

    const TargetObject* top = targetObj;
    for (int up = 0; up < 2 && top && top->FatherObj; ++up)
        top = top->FatherObj;
    const km::Transform& frame = corvane::ModelTransform(top, *own);
    for (const auto& h : Chunks) {
        km::GameObject* chunk = h.Get();
        if (!chunk) continue;
        chunk->SetActive(true);
        km::Rigidbody* body = chunk->GetComponent<km::Rigidbody>();
        if (body) {
            body->SetUseGravity(true);
            body->SetKinematic(false);
        }
        if (km::MeshCollider* mc = chunk->GetComponent<km::MeshCollider>()) mc->SetEnabled(true);
        const float u1 = corvane::BurstRange(draw, 0.2f, 0.5f);
        const float u2 = corvane::BurstRange(draw, -0.5f, 0.5f);
        const float u3 = corvane::BurstRange(draw, -5.0f, 5.0f);
        const float u4 = corvane::BurstRange(draw, -5.0f, 5.0f);
        if (!body) continue;
        body->AddForce((frame.Forward() + u1 * frame.Up() + u2 * frame.Right()) * ExplosionForce);
        body->AddRelativeTorque(frame.Forward() * -ChunksRotation * u3);
        body->AddRelativeTorque(frame.Right() * -ChunksRotation * u4);
    }
    if (DestroyAftertime) {
        const km::Handle<km::GameObject> h = own->GetHandle();
        corvane::Game::DelayedCall(
            [h] {
                if (km::GameObject* go = h.Get()) km::GameObject::Destroy(go);
            },
            time);
    }
}

KM_COMPONENT(destruction, "destruction",
             km::Field("HiddenScarInTheMomentOfHit", &destruction::HiddenScarInTheMomentOfHit),
             km::Field("Chunks", &destruction::Chunks), km::Field("HidingObjs", &destruction::HidingObjs),
             km::Field("ExplosionForce", &destruction::ExplosionForce),
             km::Field("ChunksRotation", &destruction::ChunksRotation),
             km::Field("DestroyAftertime", &destruction::DestroyAftertime),
             km::Field("time", &destruction::time), km::Field("FX", &destruction::FX),
             km::Field("AutoDestroy", &destruction::AutoDestroy),
             km::Field("AutoDestTime", &destruction::AutoDestTime),
             km::Op("Crushing", &destruction::Crushing));
