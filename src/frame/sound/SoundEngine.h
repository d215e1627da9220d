#pragma once
// SoundEngine: eight audio channels on one object and their volume fades. Channel 0 is the music
// channel, 1..7 the effect channels; a mask's bit n stands for channel n.
//
// Channel choice scans upward from the lowest channel: "first idle" takes the first allowed
// channel that is not playing (-1 when all play: a playing sound is never cut off); "forced"
// takes the lowest channel of the mask whatever it does. Every play sets its volume at once,
// which cancels a running fade on that channel.
// Fades: each frame, for each playing channel, volume = lerp(old, new, min(1, (now - start) /
// length)) on scaled game time; a fade towards 0 stops the channel once it reaches 0. A fade on
// an idle channel has no effect.
// A component singleton; when created it puts its object under the object tagged "Global" and
// moves to the main camera when there is one. Main thread only.

#include <array>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "frame/core/MonoSingleton.h"

namespace Qel::Sound {

class SoundEngine : public MonoSingleton<SoundEngine> {
public:
    static constexpr int AUDIO_SOURCE_MAX_COUNT = 8;

    void OnAwake() override;
    void Update() override;

    void SetVolume(int i, float v);
    void SetVolume(int i, float v, float time);
    void SetVolume(const km::AudioClipRef& c, float v);
    void SetVolume(const km::AudioClipRef& c, float v, float time);

    int PlayClip(const km::AudioClipRef& c, bool loop);
    int PlayClip(const km::AudioClipRef& c, bool loop, float time);
    int PlayClip(const km::AudioClipRef& c, int mask, bool loop, float volumn);
    int PlayClipForce(const km::AudioClipRef& c, int mask, bool loop, float volumn);

    bool IsPlaying(const std::string& soundName, int mask) const;
    void StopClip(const km::AudioClipRef& c);
    void Stop(const std::string& clipName);
    void StopChannel(int i);
    void StopAllExcept(int mask);

    // The channel's source (null out of range or before creation).
    km::AudioSource* Source(int i) const;
    float Volume(int i) const;

    std::array<float, AUDIO_SOURCE_MAX_COUNT> oldVolume{};
    std::array<float, AUDIO_SOURCE_MAX_COUNT> newVolume{};
    std::array<float, AUDIO_SOURCE_MAX_COUNT> transitionStart{};
    std::array<float, AUDIO_SOURCE_MAX_COUNT> transitionTime{};

private:
    int FirstIdle(int mask) const;
    void Assign(int i, const km::AudioClipRef& c, bool loop);

    std::array<km::Handle<km::AudioSource>, AUDIO_SOURCE_MAX_COUNT> sources_{};
    km::Handle<km::GameObject> cam_;
};

}  // namespace Qel::Sound
