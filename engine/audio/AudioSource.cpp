/*
 * Plays a clip as a small state machine of two flags, a remaining delay and a position. Play
 * starts at once, while PlayDelayed leaves a delay for Advance to count down; both end in
 * BeginPlayback. Enabling lists the source with AudioSystem, which drives Advance until disabling
 * removes it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace km {

void AudioSource::SetClip(AudioClipRef clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

// Needs a clip, which callers check first. The delay is zeroed before Advance is called, so that
// call moves the position instead of coming back here.
void AudioSource::BeginPlayback(double leftover) {
    delay_ = 0.0;
    time_ = 0.0;
    if (Trace::Enabled())
        Trace::Emit("sound", clip_->Name(), channel_ >= 0 ? std::to_string(channel_) : std::string());
    if (leftover > 0) Advance(leftover);
}

bool AudioSource::CanPlay() const {
    if (!clip_) return false;
    if (IsActiveAndEnabled()) return true;
    Log::Warningf("AudioSource on '{}': cannot play while disabled", GetGameObject()->GetName());
    return false;
}

void AudioSource::Play() {
    if (!CanPlay()) return;
    playing_ = true;
    paused_ = false;
    BeginPlayback(0.0);
}

void AudioSource::PlayDelayed(float seconds) {
    if (!CanPlay()) return;
    // Written as a negation so that NaN also starts at once, like zero and negative delays.
    if (!(seconds > 0)) {
        Play();
        return;
    }
    playing_ = true;
    paused_ = false;
    delay_ = seconds;
    time_ = 0.0;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    delay_ = 0.0;
    time_ = 0.0;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::SetTime(float seconds) {
    const double len = clip_ ? clip_->Length() : 0.0;
    time_ = std::clamp(static_cast<double>(seconds), 0.0, len);
}

void AudioSource::Advance(double dt) {
    if (!playing_ || paused_ || !clip_ || dt <= 0) return;
    if (delay_ > 0) {
        delay_ -= dt;
        if (delay_ > Time::kDueTolerance) return;
        // A delay of 0.25 and a step of 0.5 leave -0.25, so the sound starts 0.25 s of real time
        // in.
        BeginPlayback(-delay_);
        return;
    }
    const double len = clip_->Length();
    time_ += dt * std::fabs(static_cast<double>(pitch_));
    if (!Time::Reached(time_, len)) return;
    // A 2 s clip reaching 2.25 wraps to 0.25. The length test keeps fmod from dividing by zero.
    if (loop_ && len > 0) {
        time_ = std::fmod(time_, len);
    } else if (!loop_) {
        Stop();
    }
}

void AudioSource::OnEnable() {
    AudioSystem::Add(this);
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    AudioSystem::Remove(this);
}

}  // namespace km
