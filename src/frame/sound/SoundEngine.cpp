/*
 * Plays clips on a fixed set of audio sources and moves their volumes over time. Each channel has
 * a source handle and one slot in the four fade arrays; a play assigns the clip, then writes the
 * slot through SetVolume, and Update turns the slot into the source's volume each frame. OnAwake
 * must have made the sources first, as Source gives null until then and the calls do nothing or
 * return -1.
 */
#include "frame/sound/SoundEngine.h"

#include "engine/content/ComponentRegistry.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "frame/async/MonoAsyncTask.h"

namespace Qel::Sound {

namespace {
// Lower limit for a fade's length, which keeps the division in Update away from zero.
constexpr float kMinTransition = 0.00001f;
float Now() {
    return static_cast<float>(km::Time::GameTime());
}
bool InRange(int i) {
    return i >= 0 && i < SoundEngine::AUDIO_SOURCE_MAX_COUNT;
}
}  // namespace

void SoundEngine::OnAwake() {
    km::GameObject* self = GetGameObject();
    for (int i = 0; i < AUDIO_SOURCE_MAX_COUNT; ++i) {
        km::AudioSource* source = self->AddComponent<km::AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetChannel(i);
        sources_[static_cast<size_t>(i)] = source->GetHandleAs<km::AudioSource>();
    }
    oldVolume.fill(1.0f);
    newVolume.fill(1.0f);
    transitionStart.fill(0.0f);
    transitionTime.fill(kMinTransition);
    MonoAsyncTask::AttachUnderGlobal(self);
    if (km::GameObject* cam = km::GameObject::FindWithTag("MainCamera")) {
        cam_ = cam->GetHandle();
        self->GetTransform().SetPosition(cam->GetTransform().GetPosition());
    }
}

km::AudioSource* SoundEngine::Source(int i) const {
    return InRange(i) ? sources_[static_cast<size_t>(i)].Get() : nullptr;
}

float SoundEngine::Volume(int i) const {
    km::AudioSource* s = Source(i);
    return s ? s->GetVolume() : 0.0f;
}

void SoundEngine::Update() {
    const float now = Now();
    for (int i = 0; i < AUDIO_SOURCE_MAX_COUNT; ++i) {
        km::AudioSource* s = Source(i);
        if (!s || !s->IsPlaying()) continue;
        const auto k = static_cast<size_t>(i);
        const float length = std::max(transitionTime[k], kMinTransition);
        // A fade from 1 to 0 over 2 s gives t = 0.25 and volume 0.75 after 0.5 s; from 2 s on t
        // stays 1.
        const float t = std::min(1.0f, (now - transitionStart[k]) / length);
        const float v = oldVolume[k] + (newVolume[k] - oldVolume[k]) * t;
        s->SetVolume(v);
        // Testing the target too keeps a fade-in from 0 alive in its first frame, when v is still
        // 0. A playing channel set straight to 0 is stopped here as well.
        if (newVolume[k] <= 0.0f && v <= 0.0f) s->Stop();
    }
}

void SoundEngine::SetVolume(int i, float v) {
    km::AudioSource* s = Source(i);
    if (!s) return;
    const auto k = static_cast<size_t>(i);
    // With both ends equal every t gives v, so a fade still running is dropped.
    oldVolume[k] = newVolume[k] = v;
    transitionStart[k] = Now();
    transitionTime[k] = kMinTransition;
    s->SetVolume(v);
}

void SoundEngine::SetVolume(int i, float v, float time) {
    km::AudioSource* s = Source(i);
    if (!s) return;
    const auto k = static_cast<size_t>(i);
    // Starting from the volume heard now, not from the old target, avoids a jump when one fade
    // replaces another.
    oldVolume[k] = s->GetVolume();
    newVolume[k] = v;
    transitionStart[k] = Now();
    transitionTime[k] = std::max(time, kMinTransition);
}

void SoundEngine::SetVolume(const km::AudioClipRef& c, float v) {
    for (int i = 0; i < AUDIO_SOURCE_MAX_COUNT; ++i)
        if (km::AudioSource* s = Source(i); s && c && s->GetClip() == c) SetVolume(i, v);
}

void SoundEngine::SetVolume(const km::AudioClipRef& c, float v, float time) {
    for (int i = 0; i < AUDIO_SOURCE_MAX_COUNT; ++i)
        if (km::AudioSource* s = Source(i); s && c && s->GetClip() == c) SetVolume(i, v, time);
}

// With mask 0b110, channel 1 playing and channel 2 idle, the result is 2; channel 0 is not looked
// at.
int SoundEngine::FirstIdle(int mask) const {
    for (int i = 0; i < AUDIO_SOURCE_MAX_COUNT; ++i) {
        if (!(mask & (1 << i))) continue;
        km::AudioSource* s = Source(i);
        if (s && !s->IsPlaying()) return i;
    }
    return -1;
}

// The caller must pass a channel with a live source, since s is not tested; FirstIdle and the
// check in PlayClipForce see to that.
void SoundEngine::Assign(int i, const km::AudioClipRef& c, bool loop) {
    km::AudioSource* s = Source(i);
    s->SetClip(c);
    s->SetLoop(loop);
    s->Play();
}

int SoundEngine::PlayClip(const km::AudioClipRef& c, bool loop) {
    return PlayClip(c, 0xFF, loop, 1.0f);
}

int SoundEngine::PlayClip(const km::AudioClipRef& c, bool loop, float time) {
    const int i = FirstIdle(0xFF);
    if (i < 0 || !c) return -1;
    // The fade starts from the channel's current volume.
    Assign(i, c, loop);
    SetVolume(i, 1.0f, time);
    return i;
}

int SoundEngine::PlayClip(const km::AudioClipRef& c, int mask, bool loop, float volumn) {
    const int i = FirstIdle(mask);
    if (i < 0 || !c) return -1;
    Assign(i, c, loop);
    SetVolume(i, volumn);
    return i;
}

int SoundEngine::PlayClipForce(const km::AudioClipRef& c, int mask, bool loop, float volumn) {
    for (int i = 0; i < AUDIO_SOURCE_MAX_COUNT; ++i) {
        if (!(mask & (1 << i)) || !Source(i)) continue;
        // A null clip is refused before Assign, so a sound already on the channel goes on.
        if (!c) return -1;
        Assign(i, c, loop);
        SetVolume(i, volumn);
        return i;
    }
    return -1;
}

bool SoundEngine::IsPlaying(const std::string& soundName, int mask) const {
    for (int i = 0; i < AUDIO_SOURCE_MAX_COUNT; ++i) {
        if (!(mask & (1 << i))) continue;
        km::AudioSource* s = Source(i);
        if (s && s->GetClip() && s->GetClip()->Name() == soundName) return s->IsPlaying();
    }
    return false;
}

void SoundEngine::StopClip(const km::AudioClipRef& c) {
    for (int i = 0; i < AUDIO_SOURCE_MAX_COUNT; ++i)
        if (km::AudioSource* s = Source(i); s && c && s->IsPlaying() && s->GetClip() == c) s->Stop();
}

void SoundEngine::Stop(const std::string& clipName) {
    for (int i = 0; i < AUDIO_SOURCE_MAX_COUNT; ++i)
        if (km::AudioSource* s = Source(i);
            s && s->IsPlaying() && s->GetClip() && s->GetClip()->Name() == clipName)
            s->Stop();
}

void SoundEngine::StopChannel(int i) {
    if (km::AudioSource* s = Source(i)) s->Stop();
}

// Bits set in the mask are the channels kept: a mask of 1 stops 1 to 7 and leaves the music
// channel.
void SoundEngine::StopAllExcept(int mask) {
    for (int i = 0; i < AUDIO_SOURCE_MAX_COUNT; ++i)
        if (!(mask & (1 << i))) StopChannel(i);
}

}  // namespace Qel::Sound

KM_COMPONENT(Qel::Sound::SoundEngine, "SoundEngine");
