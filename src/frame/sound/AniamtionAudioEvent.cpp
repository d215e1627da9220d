/*
 * Turns the sound value of an animation clip event into a clip name and hands it to the sound
 * manager, which applies the mute flags.
 */
#include "frame/sound/AniamtionAudioEvent.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "frame/sound/SoundManager.h"

using Qel::Sound::MuteType;
using Qel::Sound::SoundManager;

void AniamtionAudioEvent::PlaySound(Qel::Sound::SoundEnum sound) {
    const std::string_view name = Qel::Sound::SoundEnumName(sound);
    // Without this test an empty name would be requested as the resource "Sound/".
    if (name.empty()) return;
    SoundManager::Instance().Play(std::string(name), MuteType::SoundEff, false, 1.0f);
}

KM_COMPONENT(AniamtionAudioEvent, "AniamtionAudioEvent",
             km::Op("PlaySound", &AniamtionAudioEvent::PlaySound));
