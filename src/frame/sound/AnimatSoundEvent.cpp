/*
 * Compares the name carried by a clip event with the clips set on the object and gives the matches
 * to the sound manager. No loading step is needed, as the clips are already held.
 */
#include "frame/sound/AnimatSoundEvent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "frame/sound/SoundController.h"
#include "frame/sound/SoundManager.h"

using Qel::Sound::MuteType;
using Qel::Sound::SoundManager;

void AnimatSoundEvent::AnimSoundEvt(const std::string& soundName) {
    if (soundClips.empty() || !SoundController::IsSoundOn() || soundName.empty()) return;
    // The loop has no break, so two entries with the same name take two channels.
    for (const km::AudioClipRef& clip : soundClips)
        if (clip && clip->Name() == soundName)
            SoundManager::Instance().PlayClip(clip, false, MuteType::SoundEff);
}

KM_COMPONENT(AnimatSoundEvent, "AnimatSoundEvent", km::Field("soundClips", &AnimatSoundEvent::soundClips),
             km::Op("AnimSoundEvt", &AnimatSoundEvent::AnimSoundEvt));
