#pragma once
// BlastProp: the common part of the exploding tank and barrel props (PropaneTank_Explode,
// Barrel_Explode), driven by the "Fire1" to "Fire3" buttons. Every frame, in this order:
//   Fire1 went down: the intact prop is hidden and the exploding version shown, its clip player
//     plays the clip by name, the four particle systems play, the bang plays, the burn mark is
//     shown, pauseTime = 0 and a light fade starts (a routine named "FadeLight" on this object).
//   Fire2 went down: the clip stops, the four particle systems pause, pauseTime = 1.
//   Fire3 went down: the clip stops, the four particle systems stop, the intact prop is shown and
//     the exploding version and the burn mark hidden.
// The fade, once per frame: when `t` has reached fadeTime, `t` becomes 0 and the fade ends; else,
// unless pauseTime is set, `t` grows by the frame time, and the light's intensity becomes
// fadeStart + (fadeEnd - fadeStart) x min(t / fadeTime, 1). A held fade keeps running unchanged
// until the next Fire1; a second Fire1 starts a second fade beside the first (both share `t`).

#include <memory>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace km {
class Routine;
}

class BlastProp : public km::Component {
public:
    km::Handle<km::ParticleSystem> ExplodeVideoParticles;
    km::Handle<km::ParticleSystem> ExplodeVideoParticles_Ground;
    km::Handle<km::ParticleSystem> SmokeParticles;
    km::Handle<km::ParticleSystem> SparkParticles;
    km::Handle<km::Light> ExplodeLight;
    km::Handle<km::AudioSource> ExplodeAudio;
    km::Handle<km::GameObject> ScorchMark;
    float fadeStart = 15.0f;
    float fadeEnd = 0.0f;
    float fadeTime = 1.0f;
    float t = 0.0f;
    float pauseTime = 0.0f;

    void Update() override;

protected:
    // The derived prop's own objects and clip name.
    virtual km::GameObject* Intact() const = 0;
    virtual km::GameObject* Exploding() const = 0;
    virtual std::string_view ClipName() const = 0;

private:
    km::Routine FadeLight();
};
