#pragma once
// SoundManager: the front end every subsystem plays sound through (Core's Sound). It reads the
// Sound table (ID -> clip name and integer volume), the player's mute flags from the level-
// progress record, and plays through the SoundEngine's channels: music forced on channel 0
// (mask AUDIO_BGM_MUSK 1), effects on the first idle effect channel (mask AUDIO_FX_MUSK 254).
//
// Mute rules: a play request of a muted kind is dropped, not deferred; a clip loaded
// asynchronously is checked again when it arrives, so one whose kind was muted meanwhile does
// not play. Stopping and fading out are never refused because a kind is muted.
// A plain-object singleton, built by the framework's set-up after the data core. Main thread.

#include <string>

#include "engine/audio/AudioClip.h"
#include "frame/core/Singleton.h"
#include "frame/sound/MuteType.h"
#include "frame/sound/SoundEnum.h"

namespace Qel::Data {
class PlayerProxy;
}

namespace Qel::Sound {

class SoundEngine;
class SoundLoader;

class SoundManager : public Singleton<SoundManager> {
public:
    static constexpr int AUDIO_BGM_MUSK = 1;
    static constexpr int AUDIO_FX_MUSK = 254;

    // The player's mute flags (None without a record or for an undefined stored value).
    MuteType muteType() const;
    bool IsSoundOn() const;

    void PlayBGM(int ID, bool loop);
    void Play(const std::string& name, MuteType musk, bool loop, float vol);
    int PlaySoundfx(int ID, bool loop);
    int PlaySoundfx(SoundEnum se, bool loop);
    int FadeInSound(SoundEnum se, bool loop, float fade);
    int FadeInSoundFx(int ID, bool loop, float fade);
    void FadeOutSound(int layer, float fade);
    void PlayClip(const km::AudioClipRef& c, bool loop, MuteType flag);
    float getSoundTime(int ID);
    bool IsPlaying(const std::string& name, MuteType musk) const;
    void Stop(const std::string& name, MuteType musk);
    void StopClip(const std::string& name, MuteType musk);
    void Stop(int layer);
    void StopAll();

    SoundEngine* engine() const;

private:
    friend class Singleton<SoundManager>;
    SoundManager();

    // True when musk asks for a kind that is not muted.
    bool Allowed(MuteType musk) const;
    // The Sound row's clip name and volume; false when the table or row is missing.
    bool Row(int ID, std::string& name, float& vol) const;

    Qel::Data::PlayerProxy* playerProxy_ = nullptr;
};

}  // namespace Qel::Sound
