#pragma once
// AudioPlayer: sound calls for editor-bound callbacks (button bindings and the like), through the
// sound manager: an effect by clip name once or looped, and the lobby music.

#include <string>

#include "engine/scene/Component.h"

class AudioPlayer : public km::Component {
public:
    // Play(audioName, SoundEff, loop false / true, volume 1).
    void PlaySoundfxOnce(const std::string& audioName);
    void PlaySoundfxLoop(const std::string& audioName);
    // PlayBGM(3, true): the lobby music.
    void PlayBGM();
};
