#pragma once
// AniamtionAudioEvent: a clip event's sound: PlaySound(sound) plays the clip named like the
// SoundEnum value once as an effect (Play(name, SoundEff, false, 1)). A clip event passes the
// value as its number ("int"); a value outside the list plays nothing.

#include "engine/scene/Component.h"
#include "frame/sound/SoundEnum.h"

class AniamtionAudioEvent : public km::Component {
public:
    void PlaySound(Qel::Sound::SoundEnum sound);
};
