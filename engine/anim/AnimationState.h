#pragma once
// AnimationState: one named entry of a clip player: a clip (shared), its playback time, speed,
// weight and wrap mode. Owned by its ClipPlayer; look it up by name each time (or keep the
// player's handle), since RemoveClip frees it.
//
// time            seconds, unwrapped: it keeps growing across loop cycles (Loop, PingPong,
//                 ClampForever) and runs backwards at a negative speed
// normalized time time / length
// speed           1 plays forwards, 0 freezes, negative plays backwards
// enabled         the state is playing (the player advances it)
// wrap mode       Default takes the clip's, then the player's; Once stops (and rewinds) the state
//                 at either end, ClampForever holds the last frame and keeps playing

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/BoundClip.h"

namespace km {

class AnimationState {
public:
    const std::string& Name() const { return name_; }
    const ClipRef& Clip() const { return clip_; }
    float Length() const { return clip_ ? clip_->Length() : 0.0f; }

    double Time() const { return time_; }
    void SetTime(double seconds) { time_ = seconds; }
    double NormalizedTime() const {
        const float l = Length();
        return l > 0 ? time_ / l : 0.0;
    }
    void SetNormalizedTime(double t) { time_ = t * Length(); }

    float Speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    float Weight() const { return weight_; }
    void SetWeight(float w) { weight_ = w; }
    bool IsEnabled() const { return enabled_; }
    // Enabling starts playback from the current time (its events at that time fire once).
    void SetEnabled(bool on) {
        if (on && !enabled_) fromStart_ = true;
        enabled_ = on;
        ++generation_;
    }
    WrapMode GetWrapMode() const { return wrap_; }
    void SetWrapMode(WrapMode w) { wrap_ = w; }

private:
    friend class ClipPlayer;
    std::string name_;
    ClipRef clip_;
    BoundClip bound_;
    double time_ = 0.0;
    float speed_ = 1.0f;
    float weight_ = 1.0f;
    float fadeTarget_ = 1.0f;
    float fadeRate_ = 0.0f;  // weight change per second; 0: no fade running
    WrapMode wrap_ = WrapMode::Default;
    bool enabled_ = false;
    bool fromStart_ = false;   // the next advance includes its start time
    bool removed_ = false;     // removed during an advance; freed after it
    unsigned generation_ = 0;  // bumped by every play / stop, so event dispatch sees changes
};

}  // namespace km
