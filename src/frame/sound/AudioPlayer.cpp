/*
 * Passes each call on to the sound manager, which tests the mute flags and loads the clip, so the
 * sound starts in a later frame.
 */
#include "frame/sound/AudioPlayer.h"

#include "engine/content/ComponentRegistry.h"
#include "frame/sound/SoundManager.h"

using Qel::Sound::MuteType;
using Qel::Sound::SoundManager;

void AudioPlayer::PlaySoundfxOnce(const std::string& audioName) {
    SoundManager::Instance().Play(audioName, MuteType::SoundEff, false, 1.0f);
}

// A looped effect holds its channel until something stops it; this component keeps no record of
// it.
void AudioPlayer::PlaySoundfxLoop(const std::string& audioName) {
    SoundManager::Instance().Play(audioName, MuteType::SoundEff, true, 1.0f);
}

void AudioPlayer::PlayBGM() {
    SoundManager::Instance().PlayBGM(3, true);
}

KM_COMPONENT(AudioPlayer, "AudioPlayer", km::Op("PlaySoundfxOnce", &AudioPlayer::PlaySoundfxOnce),
             km::Op("PlaySoundfxLoop", &AudioPlayer::PlaySoundfxLoop),
             km::Op("PlayBGM", &AudioPlayer::PlayBGM));
