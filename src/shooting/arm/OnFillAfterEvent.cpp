/*
 * Turns named operations called from animation clips into sound effects. Each sound operation
 * picks a sound id and passes it to one file-local helper, which plays it through the shared sound
 * manager; nothing is kept between calls, so they may come in any order.
 */
#include "shooting/arm/OnFillAfterEvent.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "frame/sound/MuteType.h"
#include "frame/sound/SoundEnum.h"
#include "frame/sound/SoundManager.h"
#include "shooting/arm/ArmController.h"

namespace {
void PlayEffect(Qel::Sound::SoundEnum se) {
    // The manager is addressed by name, so the enum value becomes text here and the operations
    // need no string literals.
    Qel::Sound::SoundManager::Instance().Play(std::string(Qel::Sound::SoundEnumName(se)),
                                              Qel::Sound::MuteType::SoundEff, false, 1.0f);
}
}  // namespace

void OnFillAfterEvent::PlayFillSound() {
    PlayEffect(Qel::Sound::SoundEnum::wep_insert_bul);
}
void OnFillAfterEvent::PlayGunOpenSound() {
    PlayEffect(Qel::Sound::SoundEnum::gun_S686_open);
}
void OnFillAfterEvent::PlayGunCloseSound() {
    PlayEffect(Qel::Sound::SoundEnum::gun_S686_close);
}
void OnFillAfterEvent::PlayReloadSound() {
    PlayEffect(Qel::Sound::SoundEnum::clip_sidefront);
}

// OnFillComplete is registered too, although its body is empty.
KM_COMPONENT(OnFillAfterEvent, "OnFillAfterEvent", km::Field("armContrl", &OnFillAfterEvent::armContrl),
             km::Op("OnFillComplete", &OnFillAfterEvent::OnFillComplete),
             km::Op("PlayFillSound", &OnFillAfterEvent::PlayFillSound),
             km::Op("PlayGunOpenSound", &OnFillAfterEvent::PlayGunOpenSound),
             km::Op("PlayGunCloseSound", &OnFillAfterEvent::PlayGunCloseSound),
             km::Op("PlayReloadSound", &OnFillAfterEvent::PlayReloadSound));
