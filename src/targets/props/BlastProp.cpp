/*
 * Handles the blast buttons once per frame and runs the light fade as a routine beside them. The
 * two meet only through `t` and `pauseTime`: Update sets pauseTime, and the fade reads it to
 * decide whether `t` may grow.
 */
#include "targets/props/BlastProp.h"

#include <algorithm>
#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/input/Input.h"
#include "engine/schedule/Routine.h"
#include "engine/time/Time.h"

namespace {

void SetActive(km::GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}

km::ClipPlayer* ClipOf(km::GameObject* obj) {
    return obj ? obj->GetComponent<km::ClipPlayer>() : nullptr;
}

}  // namespace

void BlastProp::Update() {
    km::ParticleSystem* bursts[] = {ExplodeVideoParticles.Get(), ExplodeVideoParticles_Ground.Get(),
                                    SmokeParticles.Get(), SparkParticles.Get()};
    // The three tests are independent, so Fire1 and Fire2 pressed in the same frame start the
    // blast and hold it at once, with pauseTime ending at 1.
    if (km::Input::GetButtonDown("Fire1")) {
        SetActive(Intact(), false);
        SetActive(Exploding(), true);
        if (km::ClipPlayer* clip = ClipOf(Exploding())) clip->Play(ClipName());
        for (km::ParticleSystem* p : bursts)
            if (p) p->Play();
        if (km::AudioSource* a = ExplodeAudio.Get()) a->Play();
        SetActive(ScorchMark.Get(), true);
        pauseTime = 0.0f;
        km::Routines::Start(GetGameObject(), FadeLight(), "FadeLight");
    }
    if (km::Input::GetButtonDown("Fire2")) {
        if (km::ClipPlayer* clip = ClipOf(Exploding())) clip->Stop();
        for (km::ParticleSystem* p : bursts)
            if (p) p->Pause();
        pauseTime = 1.0f;
    }
    if (km::Input::GetButtonDown("Fire3")) {
        if (km::ClipPlayer* clip = ClipOf(Exploding())) clip->Stop();
        for (km::ParticleSystem* p : bursts)
            if (p) p->Stop();
        SetActive(Intact(), true);
        SetActive(Exploding(), false);
        SetActive(ScorchMark.Get(), false);
    }
}

km::Routine BlastProp::FadeLight() {
    // A handle, not `this`, is kept across the waits: if the component goes away in between, Get
    // gives null and the routine ends.
    const km::Handle<BlastProp> self = GetHandleAs<BlastProp>();
    for (;;) {
        BlastProp* p = self.Get();
        if (!p) co_return;
        if (p->t >= p->fadeTime) {
            p->t = 0.0f;
            co_return;
        }
        if (p->pauseTime == 0.0f) p->t += static_cast<float>(km::Time::DeltaTime());
        if (km::Light* light = p->ExplodeLight.Get()) {
            // With the defaults, t = 0.25 gives k = 0.25 and an intensity of 15 - 15 x 0.25 =
            // 11.25. The cap stops an overshooting last step at fadeEnd.
            const float k = p->fadeTime > 0.0f ? std::min(p->t / p->fadeTime, 1.0f) : 1.0f;
            light->intensity = p->fadeStart + (p->fadeEnd - p->fadeStart) * k;
        }
        co_await km::WaitFrames{1};
    }
}
