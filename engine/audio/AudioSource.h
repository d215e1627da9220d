#pragma once
// AudioSource: a sound player on an object (headless: it keeps the state a real source would
// have). It advances on REAL time in the frame's animation phase (AudioSystem), so a paused game
// (time scale 0) does not hold its sounds: a source that is not looping stops by itself once it
// has played its clip's length divided by |pitch| (a pitch of 0 never ends). Ends and delays
// compare with the frame loop's due-time tolerance (Time::kDueTolerance).
//
//   Play()            plays the clip from its start (restarting a playing source); nothing
//                     without a clip. Writes the trace line `sound <clip name> <channel>` (the
//                     channel is omitted while it is -1).
//   PlayDelayed(s)    the same after s real seconds; IsPlaying() is true while it waits and the
//                     trace line is written when the sound starts.
//   Stop()            stops and rewinds. Pause() / UnPause() hold and resume (IsPlaying() is
//                     false while paused).
//   channel           a plain integer label for the trace and for sound managers (default -1).
// A disabled source (or one on an inactive object) does not play (one warning); disabling it
// (or deactivating its object) stops it; with playOnAwake (default true) each
// enable plays the clip when there is one. Volume is clamped to [0, 1]. Main thread only.

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace km {

class AudioSource : public Component {
public:
    const AudioClipRef& GetClip() const { return clip_; }
    // Setting the clip of a playing source stops it.
    void SetClip(AudioClipRef clip);
    float GetVolume() const { return volume_; }
    void SetVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
    float GetPitch() const { return pitch_; }
    void SetPitch(float p) { pitch_ = p; }
    bool GetLoop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }
    bool GetMute() const { return mute_; }
    void SetMute(bool on) { mute_ = on; }
    bool GetPlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
    int GetChannel() const { return channel_; }
    void SetChannel(int c) { channel_ = c; }

    void Play();
    void PlayDelayed(float seconds);
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const { return playing_ && !paused_; }
    bool IsPaused() const { return playing_ && paused_; }
    // Seconds into the clip (0 while waiting for a delayed start).
    float GetTime() const { return static_cast<float>(time_); }
    void SetTime(float seconds);

    // One step of real seconds (the animation phase calls it).
    void Advance(double realDt);

    void OnEnable() override;
    void OnDisable() override;

private:
    void BeginPlayback(double leftover);
    bool CanPlay() const;

    AudioClipRef clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    int channel_ = -1;
    bool playing_ = false;
    bool paused_ = false;
    double delay_ = 0.0;
    double time_ = 0.0;
};

}  // namespace km
