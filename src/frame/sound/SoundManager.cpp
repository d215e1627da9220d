/*
 * Decides whether a sound may play, finds its clip and volume, and hands it to the sound engine.
 * Calls by ID read the clip name and volume from the sound table; Play by name skips the table and
 * uses the caller's volume. PlayBGM and Play load in a routine and test the mute flags twice,
 * before the request and on arrival; PlaySoundfx and the fade-in load within the call, because
 * they return the channel number. The flags come from the player record, and without one nothing
 * is muted.
 */
#include "frame/sound/SoundManager.h"

#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "frame/core/Core.h"
#include "frame/sound/SoundEngine.h"
#include "frame/sound/SoundLoader.h"

namespace Qel::Sound {

namespace {
constexpr int kAllChannels = 0xFF;
}

SoundManager::SoundManager() {
    if (QelCore::Core::DCore) playerProxy_ = QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
}

SoundEngine* SoundManager::engine() const {
    return SoundEngine::Instance();
}

MuteType SoundManager::muteType() const {
    return playerProxy_ ? MuteTypeCls::FromStored(playerProxy_->MuteType()) : MuteType::None;
}

bool SoundManager::IsSoundOn() const {
    return !MuteTypeCls::check(muteType(), MuteType::SoundEff);
}

bool SoundManager::Allowed(MuteType musk) const {
    // The mask drops bits outside BG and SoundEff. ALL with music muted gives 3 & ~1 = 2, so it
    // may play; SoundEff with effects muted gives 2 & ~2 = 0 and is refused, as is None.
    const int requested = static_cast<int>(musk) & static_cast<int>(MuteType::ALL);
    return (requested & ~static_cast<int>(muteType())) != 0;
}

bool SoundManager::Row(int ID, std::string& name, float& vol) const {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    if (!tables) return false;
    const corvane::SoundDefine* row = tables->GetSoundByID(ID);
    if (!row) return false;
    name = row->name;
    vol = static_cast<float>(row->vol);
    return true;
}

void SoundManager::PlayBGM(int ID, bool loop) {
    if (MuteTypeCls::check(muteType(), MuteType::BG)) return;
    std::string name;
    float vol = 0;
    if (!Row(ID, name, vol)) return;
    SoundLoader::Instance().LoadAsync(name, ResCacheMode::No_Cache,
                                      [loop, vol](const km::AudioClipRef& clip, const std::string&) {
                                          SoundManager* m = SoundManager::InstanceIfMade();
                                          // Muted while the clip was on its way: it does not play.
                                          if (!m || MuteTypeCls::check(m->muteType(), MuteType::BG)) return;
                                          if (SoundEngine* e = m->engine())
                                              e->PlayClipForce(clip, AUDIO_BGM_MUSK, loop, vol);
                                      });
}

void SoundManager::Play(const std::string& name, MuteType musk, bool loop, float vol) {
    if (!Allowed(musk)) return;
    SoundLoader::Instance().LoadAsync(name, ResCacheMode::No_Cache,
                                      [musk, loop, vol](const km::AudioClipRef& clip, const std::string&) {
                                          SoundManager* m = SoundManager::InstanceIfMade();
                                          if (!m || !m->Allowed(musk)) return;
                                          SoundEngine* e = m->engine();
                                          if (!e) return;
                                          // ALL holds the effects bit and so goes to an idle
                                          // effect channel, where it is dropped if none is free;
                                          // only plain BG reaches the music channel.
                                          if (MuteTypeCls::check(musk, MuteType::SoundEff))
                                              e->PlayClip(clip, AUDIO_FX_MUSK, loop, vol);
                                          else
                                              e->PlayClipForce(clip, AUDIO_BGM_MUSK, loop, vol);
                                      });
}

// The returned channel fits Stop(int) and FadeOutSound, but only while this sound plays: once it
// ends, another sound may take the same channel.
int SoundManager::PlaySoundfx(int ID, bool loop) {
    if (!IsSoundOn()) return -1;
    std::string name;
    float vol = 0;
    if (!Row(ID, name, vol)) return -1;
    km::AudioClipRef clip = SoundLoader::Instance().Load(name, ResCacheMode::Cache);
    SoundEngine* e = engine();
    if (!clip || !e) return -1;
    return e->PlayClip(clip, AUDIO_FX_MUSK, loop, vol);
}

int SoundManager::PlaySoundfx(SoundEnum se, bool loop) {
    return se == SoundEnum::None ? -1 : PlaySoundfx(static_cast<int>(se), loop);
}

int SoundManager::FadeInSound(SoundEnum se, bool loop, float fade) {
    return se == SoundEnum::None ? -1 : FadeInSoundFx(static_cast<int>(se), loop, fade);
}

int SoundManager::FadeInSoundFx(int ID, bool loop, float fade) {
    if (!IsSoundOn()) return -1;
    std::string name;
    float vol = 0;
    if (!Row(ID, name, vol)) return -1;
    km::AudioClipRef clip = SoundLoader::Instance().Load(name, ResCacheMode::Cache);
    SoundEngine* e = engine();
    if (!clip || !e) return -1;
    return e->PlayClip(clip, loop, fade);
}

// This only starts the fade; the engine's Update lowers the volume and stops the channel when it
// reaches 0.
void SoundManager::FadeOutSound(int layer, float fade) {
    if (layer < 0 || layer > 7) return;
    if (SoundEngine* e = engine()) e->SetVolume(layer, 0.0f, fade);
}

// All eight channels are allowed, so a clip can take channel 0 while no music plays, and the next
// music start then cuts it off.
void SoundManager::PlayClip(const km::AudioClipRef& c, bool loop, MuteType flag) {
    if (!Allowed(flag)) return;
    if (SoundEngine* e = engine()) e->PlayClip(c, kAllChannels, loop, 1.0f);
}

// The mute flags are not asked, so the length is known even when effects are off. No table row and
// no clip both give 0.
float SoundManager::getSoundTime(int ID) {
    std::string name;
    float vol = 0;
    if (!Row(ID, name, vol)) return 0.0f;
    km::AudioClipRef clip = SoundLoader::Instance().Load(name, ResCacheMode::Cache);
    return clip ? clip->Length() : 0.0f;
}

bool SoundManager::IsPlaying(const std::string& name, MuteType) const {
    SoundEngine* e = engine();
    return e && e->IsPlaying(name, AUDIO_FX_MUSK);
}

void SoundManager::Stop(const std::string& name, MuteType) {
    if (SoundEngine* e = engine()) e->Stop(name);
}

// Loads the clip just to get its object, since the engine compares objects here, not names. The
// stop therefore comes in a later frame, and nothing stops when the clip has no resource.
void SoundManager::StopClip(const std::string& name, MuteType) {
    SoundLoader::Instance().LoadAsync(name, ResCacheMode::No_Cache,
                                      [](const km::AudioClipRef& clip, const std::string&) {
                                          if (SoundManager* m = SoundManager::InstanceIfMade())
                                              if (SoundEngine* e = m->engine()) e->StopClip(clip);
                                      });
}

void SoundManager::Stop(int layer) {
    if (layer < 0 || layer > 7) return;
    if (SoundEngine* e = engine()) e->StopChannel(layer);
}

void SoundManager::StopAll() {
    SoundEngine* e = engine();
    if (!e) return;
    // StopAllExcept leaves the channels of its mask running, so the music channel needs its own
    // stop.
    e->StopChannel(0);
    e->StopAllExcept(AUDIO_BGM_MUSK);
}

}  // namespace Qel::Sound
