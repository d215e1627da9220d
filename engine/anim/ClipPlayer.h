#pragma once
// ClipPlayer: the clip-based animation component. It owns named states (AnimationState), each
// playing one shared clip, and advances the playing ones in the frame's animation phase
// (AnimationSystem) by the frame's scaled time, so pausing the game (time scale 0) freezes it.
// A disabled player (or one on an inactive object) does not advance.
//
// Every advance, for each playing state: time += dt * speed; the events the step crossed fire in
// order (engine/anim/ClipEvents.h), each through AnimationHooks on this player's object; then the
// clip's curves are sampled at the wrapped time. A Once state that reaches either end samples
// that end, stops and rewinds. Events fire only while advancing: Play, Sample, Rewind and Stop
// never fire any; the first advance after a state starts playing includes its start time, so an
// event at the time it starts from fires once ("rewind, play, sample, stop, play" fires a time-0
// event once, on the next frame). An event handler may stop, play, remove clips or destroy the
// object; the player then stops dispatching that state's remaining events for the frame.
//
// Play(name) plays that state and stops (rewinds) every other; a state that is already playing
// keeps its time. Play() plays the default clip. CrossFade(name, seconds) fades the state in and
// every other playing state out over that time (transforms blend, see BoundClip); faded-out
// states stop. With playAutomatically (default true) each enable plays the default clip.
//
// Unknown state names log one warning and return false / do nothing. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/scene/Component.h"

namespace km {

class ClipPlayer : public Component {
public:
    // ---- clips and states ----
    // The default clip; also added as a state under the clip's name when no state has that name.
    void SetClip(ClipRef clip);
    const ClipRef& GetClip() const { return defaultClip_; }
    // Adds `clip` as a state named `name` (the clip's own name when empty). A state of that name
    // gets the new clip (its time and speed stay). Returns the state (null for a null clip).
    AnimationState* AddClip(ClipRef clip, std::string_view name = {});
    void RemoveClip(std::string_view name);
    bool HasState(std::string_view name) const { return Find(name) != nullptr; }
    AnimationState* GetState(std::string_view name) { return Find(name); }
    const AnimationState* GetState(std::string_view name) const { return Find(name); }
    // Length in seconds of the named state's clip; 0 when there is no such state.
    float GetStateLength(std::string_view name) const;
    size_t GetStateCount() const;
    // States in the order they were added.
    AnimationState* GetStateAt(size_t index);
    // Distinct clips among the states.
    size_t GetClipCount() const;
    // Those clips, in state order.
    std::vector<ClipRef> GetClips() const;
    // Adds each clip as a state under its own name (AddClip; null clips are skipped).
    void SetClips(std::vector<ClipRef> clips);

    bool GetPlayAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool on) { playAutomatically_ = on; }
    // Wrap mode of states whose state and clip both say Default (Default here means Once).
    WrapMode GetWrapMode() const { return wrap_; }
    void SetWrapMode(WrapMode w) { wrap_ = w; }

    // ---- playback ----
    bool Play();
    bool Play(std::string_view name);
    bool CrossFade(std::string_view name, float fadeSeconds = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    void Rewind();
    void Rewind(std::string_view name);
    // Applies every playing state's curves at its current time; fires no event.
    void Sample();
    // Resolves the clips' object paths again on the next sample (after the hierarchy changed).
    void Rebind();

    // One step of dt scaled seconds (the animation phase calls it).
    void Advance(double dt);

    // The effective wrap mode of a state.
    WrapMode EffectiveWrap(const AnimationState& s) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    AnimationState* Find(std::string_view name) const;
    void StopState(AnimationState& s);
    void SampleState(AnimationState& s, float weight);
    bool FireEvents(AnimationState& s, double from, double to);
    void FlushRemoved();

    std::vector<std::unique_ptr<AnimationState>> states_;
    ClipRef defaultClip_;
    WrapMode wrap_ = WrapMode::Default;
    bool playAutomatically_ = true;
    int advancing_ = 0;
    bool removedPending_ = false;
};

}  // namespace km
