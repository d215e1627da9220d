/*
 * Takes a barrel from burning to bursting and then dims its explosion light. A timer, a chunk
 * contact and a pointer press all lead to Crushing, which is scheduled by name, so the string must
 * match the operation registered at the end. State is kept in the scene objects: an active FireFX
 * means burning, and a disabled renderer means burst.
 */
#include "targets/props/MetalBarrel.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/DelayedCalls.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/schedule/Timers.h"

namespace {

// A missing effect object counts as not burning.
bool FireOn(const km::Handle<km::GameObject>& fx) {
    const km::GameObject* obj = fx.Get();
    return obj && obj->IsActiveSelf();
}

}  // namespace

void MetalBarrel::Start() {
    // With the defaults the barrel bursts 2 s after Start, whether or not anything has lit it.
    if (AutoDestroy) km::DelayedCalls::Invoke(*this, "Crushing", AutoDestTime);
    if (km::GameObject* fx = FireFX.Get()) fx->SetActive(false);
    if (km::AudioSource* audio = GetGameObject()->GetComponent<km::AudioSource>())
        audio->SetPitch(km::Random::Global().Range(1.0f, 1.3f));
}

void MetalBarrel::Ignite() {
    // Showing the effect also closes the contact route, since FireOn then answers true.
    if (km::GameObject* fx = FireFX.Get()) fx->SetActive(true);
    km::DelayedCalls::Invoke(*this, "Crushing", BurningTime);
}

void MetalBarrel::OnContactEnter(const km::ContactInfo& info) {
    const km::GameObject* other = info.otherObject.Get();
    if (!other || !other->CompareTag(kChunkTag) || FireOn(FireFX)) return;
    Ignite();
}

void MetalBarrel::OnPointerDown(const km::PointerEvent&) {
    if (!BreakByClick) return;
    Ignite();
    BreakByClick = false;
}

void MetalBarrel::Crushing() {
    if (km::GameObject* fx = FireFX.Get()) fx->SetActive(false);
    km::GameObject* self = GetGameObject();
    // The parts are switched off and the object kept, because FixedUpdate still has to run to dim
    // the light.
    if (km::Renderer* r = self->GetComponent<km::Renderer>()) r->SetEnabled(false);
    if (km::Collider* c = self->GetComponent<km::Collider>()) c->SetEnabled(false);
    // With its collider off, a body under gravity would fall through the floor; kinematic holds it
    // in place.
    if (km::Rigidbody* body = self->GetComponent<km::Rigidbody>()) body->SetKinematic(true);
    km::Random& random = km::Random::Global();
    for (const km::Handle<km::GameObject>& h : Chunks) {
        km::GameObject* chunk = h.Get();
        if (!chunk) continue;
        chunk->SetActive(true);
        km::Rigidbody* body = chunk->GetComponent<km::Rigidbody>();
        if (!body) continue;
        // The force is relative, so each chunk flies along its own negative z axis and its placed
        // orientation decides the direction.
        body->AddRelativeForce({0.0f, 0.0f, -ExplosionForce});
        // With ChunksRotation 20, u1 = 2.5 gives a torque of -50 about z; each of the two torques
        // stays within 100 either way.
        const float u1 = random.Range(-5.0f, 5.0f);
        const float u2 = random.Range(-5.0f, 5.0f);
        body->AddRelativeTorque(glm::vec3(0.0f, 0.0f, -ChunksRotation) * u1);
        body->AddRelativeTorque(glm::vec3(-ChunksRotation, 0.0f, 0.0f) * u2);
    }
    if (DestroyAfterTime) km::Timers::DestroyAfter(self, time);
}

void MetalBarrel::FixedUpdate() {
    const km::Renderer* r = GetGameObject()->GetComponent<km::Renderer>();
    if (!r || r->IsEnabled()) return;
    km::GameObject* lightObj = ExpLight.Get();
    km::Light* light = lightObj ? lightObj->GetComponent<km::Light>() : nullptr;
    // The drop is per physics step, not per second: an intensity of 3 takes about ten steps to
    // fade.
    if (light && light->intensity > 0.0f) light->intensity -= 0.3f;
}

KM_COMPONENT(MetalBarrel, "MetalBarrel", km::Field("Chunks", &MetalBarrel::Chunks),
             km::Field("BurningTime", &MetalBarrel::BurningTime), km::Field("Health", &MetalBarrel::Health),
             km::Field("ExplosionForce", &MetalBarrel::ExplosionForce),
             km::Field("ChunksRotation", &MetalBarrel::ChunksRotation),
             km::Field("BreakByClick", &MetalBarrel::BreakByClick),
             km::Field("DestroyAfterTime", &MetalBarrel::DestroyAfterTime),
             km::Field("time", &MetalBarrel::time), km::Field("ExpLight", &MetalBarrel::ExpLight),
             km::Field("FireFX", &MetalBarrel::FireFX), km::Field("AutoDestroy", &MetalBarrel::AutoDestroy),
             km::Field("AutoDestTime", &MetalBarrel::AutoDestTime),
             km::Op("Crushing", &MetalBarrel::Crushing));
