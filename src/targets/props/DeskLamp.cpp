/*
 * Replaces an intact lamp with its broken version on contact. Start prepares brokenObj while it is
 * out of sight, and OnContactEnter later shows it. No flag records the break; the switched-off
 * collider stands for it.
 */
#include "targets/props/DeskLamp.h"

#include <algorithm>

#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"

void DeskLamp::Start() {
    km::GameObject* broken = brokenObj.Get();
    if (!broken) return;
    broken->SetActive(false);
    km::AudioSource* brokenAudio = broken->GetComponent<km::AudioSource>();
    // The lamp's own audio source is only a condition here; its pitch is left as it is.
    if (brokenAudio && GetGameObject()->GetComponent<km::AudioSource>())
        brokenAudio->SetPitch(km::Random::Global().Range(0.7f, 1.1f));
}

void DeskLamp::OnContactEnter(const km::ContactInfo& info) {
    const km::GameObject* other = info.otherObject.Get();
    if (!other) return;
    if (std::find(excludedTags.begin(), excludedTags.end(), other->GetTag()) != excludedTags.end()) return;
    for (const km::Handle<km::GameObject>& h : hidingObjs)
        if (km::GameObject* part = h.Get()) part->SetActive(false);
    km::GameObject* self = GetGameObject();
    // The object itself stays active, because deactivating it would also hide its children,
    // brokenObj included if it is one of them.
    if (km::Renderer* r = self->GetComponent<km::Renderer>()) r->SetEnabled(false);
    if (km::Collider* c = self->GetComponent<km::Collider>()) c->SetEnabled(false);
    if (km::GameObject* broken = brokenObj.Get()) {
        // Shown before its clip is started, so that the clip plays on an active object.
        broken->SetActive(true);
        if (km::ClipPlayer* clip = broken->GetComponent<km::ClipPlayer>()) clip->Play();
    }
}

KM_COMPONENT(DeskLamp, "DeskLamp", km::Field("brokenObj", &DeskLamp::brokenObj),
             km::Field("hidingObjs", &DeskLamp::hidingObjs),
             km::Field("excludedTags", &DeskLamp::excludedTags));
