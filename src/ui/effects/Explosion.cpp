/*
 * Starts and pauses an explosion from two buttons polled every frame. Update plays or pauses the
 * effects and sets `pauseTime`, which the Fade routine reads on each of its steps. Both share `t`,
 * the fade's progress in seconds.
 */
#include "ui/effects/Explosion.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

void Explosion::Update() {
    if (km::Input::GetButtonDown("Fire1")) {
        for (const auto* p :
             {&ExplodeVideoParticles, &ExplodeVideoParticles_Ground, &SmokeParticles, &SparkParticles})
            if (km::ParticleSystem* ps = p->Get()) ps->Play();
        if (km::AudioSource* a = ExplodeAudio.Get()) a->Play();
        if (km::GameObject* mark = ScorchMark.Get()) mark->SetActive(true);
        // `pauseTime` serves as a flag: 0 lets the fade run and 1 holds it.
        pauseTime = 0.0f;
        km::Routines::Stop(fade_);
        // `t` is not reset here, so a fade replaced part way goes on from where it was. Paused at
        // 0.4 s, it continues from 0.4 s.
        fade_ = km::Routines::Start(GetGameObject(), Fade(), "Explosion");
    }
    // Tested after Fire1, so when both go down in one frame the pause wins.
    if (km::Input::GetButtonDown("Fire2")) {
        for (const auto* p :
             {&SparkParticles, &ExplodeVideoParticles, &ExplodeVideoParticles_Ground, &SmokeParticles})
            if (km::ParticleSystem* ps = p->Get()) ps->Pause();
        pauseTime = 1.0f;
    }
}

km::Routine Explosion::Fade() {
    if (fadeTime <= 0.0f) {
        // No length to divide by: the fade ends at its end value.
        if (km::Light* light = ExplodeLight.Get()) light->intensity = fadeEnd;
        t = 0.0f;
        co_return;
    }
    while (t < fadeTime) {
        if (pauseTime == 0.0f) t += static_cast<float>(km::Time::DeltaTime());
        // The light is written on paused steps too, with an unchanged value. With the defaults,
        // `t` = 0.25 gives 30 + (0 - 30) * 0.25 = 22.5.
        if (km::Light* light = ExplodeLight.Get())
            light->intensity = fadeStart + (fadeEnd - fadeStart) * std::clamp(t / fadeTime, 0.0f, 1.0f);
        // Leaving before the wait resets `t` in the same frame that shows the end intensity.
        if (t >= fadeTime) break;
        co_await km::NextFrame{};
    }
    t = 0.0f;
}

KM_COMPONENT(Explosion, "Explosion", km::Field("ExplodeVideoParticles", &Explosion::ExplodeVideoParticles),
             km::Field("ExplodeVideoParticles_Ground", &Explosion::ExplodeVideoParticles_Ground),
             km::Field("SmokeParticles", &Explosion::SmokeParticles),
             km::Field("SparkParticles", &Explosion::SparkParticles),
             km::Field("ExplodeLight", &Explosion::ExplodeLight),
             km::Field("ExplodeAudio", &Explosion::ExplodeAudio),
             km::Field("ScorchMark", &Explosion::ScorchMark), km::Field("fadeStart", &Explosion::fadeStart),
             km::Field("fadeEnd", &Explosion::fadeEnd), km::Field("fadeTime", &Explosion::fadeTime));
