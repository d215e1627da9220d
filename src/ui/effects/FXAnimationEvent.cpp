/*
 * Lets an animation clip set off a target's fireworks together with their sound; without a target
 * both are skipped, so the sound is not heard alone.
 */
#include "ui/effects/FXAnimationEvent.h"

#include "engine/content/ComponentRegistry.h"
#include "frame/sound/SoundManager.h"

void FXAnimationEvent::PlayFx() {
    TargetExplodEffect* target = wemonExplodEffect.Get();
    if (!target) return;
    target->PlayFireworksEffects();
    Qel::Sound::SoundManager::Instance().Play(kSound, Qel::Sound::MuteType::SoundEff, false, 1.0f);
}

KM_COMPONENT(FXAnimationEvent, "FXAnimationEvent",
             km::Field("wemonExplodEffect", &FXAnimationEvent::wemonExplodEffect),
             km::Op("PlayFx", &FXAnimationEvent::PlayFx));
