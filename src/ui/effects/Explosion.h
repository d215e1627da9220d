#pragma once
// Explosion: an explosion set piece driven by the named buttons "Fire1" and "Fire2" (the runner
// binds them to keys). Fire1 going down plays the four particle systems and the sound, shows the
// scorch mark, clears the pause and starts the light's fade (a fade already running is replaced);
// Fire2 going down pauses the spark, video, ground and smoke particles and the fade. The fade
// runs one step a frame while `t` < `fadeTime`: unless paused `t` grows by the frame time and the
// light's intensity is lerp(fadeStart, fadeEnd, t / fadeTime) (factor clamped to 0..1); at the end
// `t` goes back to 0. A fade time of 0 or less sets the end intensity at once. Main thread only.

#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"

class Explosion : public km::Component {
public:
    km::Handle<km::ParticleSystem> ExplodeVideoParticles;
    km::Handle<km::ParticleSystem> ExplodeVideoParticles_Ground;
    km::Handle<km::ParticleSystem> SmokeParticles;
    km::Handle<km::ParticleSystem> SparkParticles;
    km::Handle<km::Light> ExplodeLight;
    km::Handle<km::AudioSource> ExplodeAudio;
    km::Handle<km::GameObject> ScorchMark;
    float fadeStart = 30.0f;
    float fadeEnd = 0.0f;
    float fadeTime = 1.0f;
    float t = 0.0f;
    float pauseTime = 0.0f;

    void Update() override;

private:
    km::Routine Fade();
    km::RoutineHandle fade_;
};
