#pragma once
// AnimatSoundEvent: a clip event's sound from clips set on the object. AnimSoundEvt(name): when
// `soundClips` is not empty, sound is on (SoundController::IsSoundOn) and the name is not empty,
// every clip of `soundClips` with that name plays once as an effect through the sound manager
// (PlayClip(clip, false, SoundEff): the first idle channel of all eight).

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

class AnimatSoundEvent : public km::Component {
public:
    std::vector<km::AudioClipRef> soundClips;

    void AnimSoundEvt(const std::string& soundName);
};
