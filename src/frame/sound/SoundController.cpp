/*
 * Keeps a name table of the audio sources on one object tree and plays or stops them by name.
 * Start fills the table, so a Play before it finds no name and logs an error. The current
 * controller is held as a handle in a resettable static, so a destroyed one reads as null. Play
 * asks the mute test first, while Stop does not, so a sound can still be stopped after effects are
 * muted.
 */
#include "frame/sound/SoundController.h"

#include <vector>

#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "frame/core/Core.h"
#include "frame/sound/MuteType.h"

using Qel::Sound::MuteType;
using Qel::Sound::MuteTypeCls;

namespace {

km::Handle<SoundController>& Current() {
    static km::Resettable<km::Handle<SoundController>> current("SoundController.instance",
                                                               km::ResetLayer::Game);
    return *current;
}

}  // namespace

SoundController* SoundController::instance() {
    return Current().Get();
}

bool SoundController::IsSoundOn() {
    Qel::Data::PlayerProxy* proxy =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    const MuteType mute = proxy ? MuteTypeCls::FromStored(proxy->MuteType()) : MuteType::None;
    // Only the effects bit counts: stored 0 or 1 gives true, 2 or 3 gives false, and 7 is read as
    // None and gives true.
    return !MuteTypeCls::check(mute, MuteType::SoundEff);
}

void SoundController::Awake() {
    Current() = km::Handle<SoundController>(GetHandle().Id());
    // The platform keeps root objects only: a controller below another object lives with its tree.
    if (!GetGameObject()->GetTransform().GetParent()) km::SceneManager::KeepAcrossLoads(GetGameObject());
}

void SoundController::Start() {
    std::vector<km::AudioSource*> found;
    GetGameObject()->GetComponentsInChildren<km::AudioSource>(found);
    // Sources that are inactive or disabled at this moment are left out for good, since the table
    // is filled only here.
    for (km::AudioSource* source : found)
        if (source->IsActiveAndEnabled())
            sounds_.emplace(source->GetGameObject()->GetName(),
                            km::Handle<km::AudioSource>(source->GetHandle().Id()));
}

// Null means an unknown name or a source that has since been destroyed.
km::AudioSource* SoundController::Find(const std::string& soundName) const {
    auto it = sounds_.find(soundName);
    return it == sounds_.end() ? nullptr : it->second.Get();
}

void SoundController::Play(const std::string& soundName) {
    Play(soundName, 0.0f);
}

void SoundController::Play(const std::string& soundName, float delaySecs) {
    if (!IsSoundOn()) return;
    km::AudioSource* source = Find(soundName);
    if (!source) {
        km::Log::Error("Cant get sound: " + soundName);
        return;
    }
    if (source->IsPlaying()) return;
    if (delaySecs > 0)
        source->PlayDelayed(delaySecs);
    else
        source->Play();
}

void SoundController::Stop(const std::string& soundName) {
    if (km::AudioSource* source = Find(soundName)) source->Stop();
}

// Play is overloaded, so the cast picks the version without a delay.
KM_COMPONENT(SoundController, "SoundController", km::Field("bgm", &SoundController::bgm),
             km::Op("Play",
                    static_cast<void (SoundController::*)(const std::string&)>(&SoundController::Play)),
             km::Op("Stop", &SoundController::Stop));
