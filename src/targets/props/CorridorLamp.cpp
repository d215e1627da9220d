/*
 * Breaks the lamp on contact, using whichever of its parts are present. Start varies the pitch of
 * the same audio source that OnContactEnter later plays. Crushed is a registered field as well as
 * the guard, so a lamp loaded with it set does not break.
 */
#include "targets/props/CorridorLamp.h"

#include <algorithm>

#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

void CorridorLamp::Start() {
    if (km::AudioSource* audio = GetGameObject()->GetComponent<km::AudioSource>())
        audio->SetPitch(km::Random::Global().Range(0.8f, 1.2f));
}

void CorridorLamp::OnContactEnter(const km::ContactInfo& info) {
    const km::GameObject* other = info.otherObject.Get();
    if (Crushed || !other) return;
    // The default list holds "Untagged", so an object carrying that tag does not break the lamp.
    // Returning here leaves Crushed false, and a later contact can still do it.
    if (std::find(excludedTags.begin(), excludedTags.end(), other->GetTag()) != excludedTags.end()) return;
    Crushed = true;
    km::GameObject* self = GetGameObject();
    if (km::ClipPlayer* clip = self->GetComponent<km::ClipPlayer>()) clip->Play();
    if (km::AudioSource* audio = self->GetComponent<km::AudioSource>()) audio->Play();
    if (km::GameObject* fx = FX.Get()) {
        if (km::ParticleSystem* p = fx->GetComponent<km::ParticleSystem>()) {
            p->emission.enabled = true;
            p->Play();
        }
    }
    if (km::GameObject* model = NormalMesh.Get()) {
        // The two renderer kinds share the km::Renderer base, so one pointer serves both and only
        // the mesh name changes.
        km::Renderer* r = model->GetComponent<km::SkinnedMeshRenderer>();
        if (!r) r = model->GetComponent<km::MeshRenderer>();
        if (r) r->SetMeshName(BrokenMesh);
    }
}

KM_COMPONENT(CorridorLamp, "CorridorLamp", km::Field("NormalMesh", &CorridorLamp::NormalMesh),
             km::Field("BrokenMesh", &CorridorLamp::BrokenMesh), km::Field("FX", &CorridorLamp::FX),
             km::Field("Crushed", &CorridorLamp::Crushed),
             km::Field("excludedTags", &CorridorLamp::excludedTags));
