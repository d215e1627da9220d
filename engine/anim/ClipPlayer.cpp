/*
 * Moves a set of named clip states through time and writes their sampled curves into the object.
 * Play and CrossFade only set flags, weights and fade rates; Advance does the work later, first
 * moving times and firing crossed events, then sampling what is still enabled. Event handlers may
 * call back into the player in the middle of these loops, so advancing_ turns a removal into a
 * mark that FlushRemoved erases once the outermost loop is done, and generation_ lets FireEvents
 * notice that its state was stopped or removed.
 */
#include "engine/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationHooks.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ClipEvents.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace km {

namespace {

// Folds growing or shrinking playback time into [0, length]. With length 2, Loop maps 5 to 1, and
// PingPong maps 3 to 1, on the way back. A clip without length samples at 0.
double LocalTime(double t, float length, WrapMode w) {
    const double l = length;
    if (l <= 0) return 0.0;
    if (w == WrapMode::Loop) {
        double m = std::fmod(t, l);
        // fmod keeps the sign of its dividend, so reverse playback needs the lift: with length 2,
        // -0.5 becomes 1.5.
        return m < 0 ? m + l : m;
    }
    if (w == WrapMode::PingPong) {
        double m = std::fmod(t, 2.0 * l);
        if (m < 0) m += 2.0 * l;
        return m <= l ? m : 2.0 * l - m;
    }
    return std::clamp(t, 0.0, l);
}

}  // namespace

// Marked states are skipped, so one removed by an event handler is gone for callers at once, and
// its name can be added again before the old state is erased.
AnimationState* ClipPlayer::Find(std::string_view name) const {
    for (const auto& s : states_)
        if (!s->removed_ && s->name_ == name) return s.get();
    return nullptr;
}

void ClipPlayer::SetClip(ClipRef clip) {
    defaultClip_ = std::move(clip);
    if (defaultClip_ && !Find(defaultClip_->Name())) AddClip(defaultClip_);
}

AnimationState* ClipPlayer::AddClip(ClipRef clip, std::string_view name) {
    if (!clip) {
        Log::Warningf("ClipPlayer '{}': AddClip with no clip",
                      GetGameObject() ? GetGameObject()->GetName() : "");
        return nullptr;
    }
    const std::string stateName(name.empty() ? std::string_view(clip->Name()) : name);
    if (AnimationState* s = Find(stateName)) {
        s->clip_ = std::move(clip);
        // The binding holds curve indices of the old clip, so it must go; the next sample binds
        // the new one. The enabled flag and weight are kept, so a playing state carries on in the
        // new clip.
        s->bound_.Unbind();
        return s;
    }
    auto s = std::make_unique<AnimationState>();
    s->name_ = stateName;
    s->clip_ = std::move(clip);
    states_.push_back(std::move(s));
    return states_.back().get();
}

void ClipPlayer::RemoveClip(std::string_view name) {
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        if (s.removed_ || s.name_ != name) continue;
        // A loop further up the stack may hold a reference to this state, so it is only marked
        // here. The new generation ends the dispatch of its remaining events.
        if (advancing_ > 0) {
            s.removed_ = true;
            s.enabled_ = false;
            ++s.generation_;
            removedPending_ = true;
        } else {
            states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
}

void ClipPlayer::FlushRemoved() {
    // A Sample called from an event handler ends with the count still at 1, so the erase waits for
    // the outer Advance.
    if (!removedPending_ || advancing_ > 0) return;
    states_.erase(std::remove_if(states_.begin(), states_.end(), [](const auto& s) { return s->removed_; }),
                  states_.end());
    removedPending_ = false;
}

float ClipPlayer::GetStateLength(std::string_view name) const {
    const AnimationState* s = Find(name);
    return s ? s->Length() : 0.0f;
}

size_t ClipPlayer::GetStateCount() const {
    size_t n = 0;
    for (const auto& s : states_)
        if (!s->removed_) ++n;
    return n;
}

AnimationState* ClipPlayer::GetStateAt(size_t index) {
    for (const auto& s : states_) {
        if (s->removed_) continue;
        if (index == 0) return s.get();
        --index;
    }
    return nullptr;
}

std::vector<ClipRef> ClipPlayer::GetClips() const {
    std::vector<ClipRef> out;
    for (const auto& s : states_) {
        if (s->removed_ || !s->clip_) continue;
        if (std::find(out.begin(), out.end(), s->clip_) == out.end()) out.push_back(s->clip_);
    }
    return out;
}

void ClipPlayer::SetClips(std::vector<ClipRef> clips) {
    for (ClipRef& c : clips)
        if (c) AddClip(std::move(c));
}

size_t ClipPlayer::GetClipCount() const {
    size_t n = 0;
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i]->removed_ || !states_[i]->clip_) continue;
        bool seen = false;
        for (size_t k = 0; k < i && !seen; ++k)
            seen = !states_[k]->removed_ && states_[k]->clip_ == states_[i]->clip_;
        if (!seen) ++n;
    }
    return n;
}

// The state's own mode wins, then the clip's, then the player's: a Default state with a Loop clip
// loops even when the player says Once.
WrapMode ClipPlayer::EffectiveWrap(const AnimationState& s) const {
    if (s.wrap_ != WrapMode::Default) return s.wrap_;
    if (s.clip_ && s.clip_->Wrap() != WrapMode::Default) return s.clip_->Wrap();
    if (wrap_ != WrapMode::Default) return wrap_;
    return WrapMode::Once;
}

// The weight is left alone: Play sets it to 1 and CrossFade zeroes it for a state that is not
// playing. The fade target returns to 1 so that a later start is not taken for a fade-out.
void ClipPlayer::StopState(AnimationState& s) {
    s.enabled_ = false;
    s.time_ = 0.0;
    s.fadeRate_ = 0.0f;
    s.fadeTarget_ = 1.0f;
    s.fromStart_ = false;
    ++s.generation_;
}

bool ClipPlayer::Play() {
    if (!defaultClip_) {
        Log::Warningf("ClipPlayer '{}': no default clip to play", GetGameObject()->GetName());
        return false;
    }
    // A state under the clip's own name is preferred, then one that holds the clip under another
    // name; failing both, the clip is added again, as after RemoveClip.
    if (Find(defaultClip_->Name())) return Play(defaultClip_->Name());
    for (const auto& s : states_)
        if (!s->removed_ && s->clip_ == defaultClip_) return Play(s->name_);
    AddClip(defaultClip_);
    return Play(defaultClip_->Name());
}

bool ClipPlayer::Play(std::string_view name) {
    AnimationState* target = Find(name);
    if (!target) {
        Log::Warningf("ClipPlayer '{}': no state named '{}' to play", GetGameObject()->GetName(), name);
        return false;
    }
    for (const auto& s : states_)
        if (s.get() != target && s->enabled_) StopState(*s);
    target->weight_ = 1.0f;
    target->fadeTarget_ = 1.0f;
    target->fadeRate_ = 0.0f;
    target->SetEnabled(true);
    return true;
}

bool ClipPlayer::CrossFade(std::string_view name, float fadeSeconds) {
    AnimationState* target = Find(name);
    if (!target) {
        Log::Warningf("ClipPlayer '{}': no state named '{}' to cross-fade to", GetGameObject()->GetName(),
                      name);
        return false;
    }
    bool others = false;
    for (const auto& s : states_)
        others = others || (s.get() != target && s->enabled_);
    // With nothing to fade from, the state starts at full weight. This also keeps a zero duration
    // out of the divisions below.
    if (fadeSeconds <= 0.0f || !others) return Play(name);
    for (const auto& s : states_) {
        if (s.get() == target || !s->enabled_) continue;
        s->fadeTarget_ = 0.0f;
        // The rate takes the current weight to 0 in the given time: 0.6 over 0.3 s gives -2 per
        // second. A weight of 0 would give a rate of 0, which Advance reads as no fade, so that
        // state is stopped at once.
        s->fadeRate_ = -std::max(s->weight_, 0.0f) / fadeSeconds;
        if (s->fadeRate_ == 0.0f) StopState(*s);
    }
    // A state that already plays rises from its present weight, so turning a fade around does not
    // jump: 0.4 over 0.3 s rises at 2 per second.
    if (!target->enabled_) target->weight_ = 0.0f;
    target->fadeTarget_ = 1.0f;
    target->fadeRate_ = (1.0f - target->weight_) / fadeSeconds;
    if (target->fadeRate_ <= 0.0f) {
        target->weight_ = 1.0f;
        target->fadeRate_ = 0.0f;
    }
    target->SetEnabled(true);
    return true;
}

void ClipPlayer::Stop() {
    for (const auto& s : states_)
        if (!s->removed_) StopState(*s);
}

void ClipPlayer::Stop(std::string_view name) {
    if (AnimationState* s = Find(name)) StopState(*s);
}

bool ClipPlayer::IsPlaying() const {
    for (const auto& s : states_)
        if (!s->removed_ && s->enabled_) return true;
    return false;
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    const AnimationState* s = Find(name);
    return s && s->enabled_;
}

void ClipPlayer::Rewind() {
    for (const auto& s : states_) {
        if (s->removed_) continue;
        s->time_ = 0.0;
        // Lets the next step include its start point, so an event at time 0 can fire again.
        s->fromStart_ = true;
    }
}

void ClipPlayer::Rewind(std::string_view name) {
    if (AnimationState* s = Find(name)) {
        s->time_ = 0.0;
        s->fromStart_ = true;
    }
}

void ClipPlayer::SampleState(AnimationState& s, float weight) {
    if (!s.clip_ || !GetGameObject()) return;
    if (!s.bound_.IsBound()) s.bound_.Bind(*GetGameObject(), *s.clip_);
    const ClipRef clip = s.clip_;  // keeps the clip alive while its setters run
    s.bound_.Sample(*clip, static_cast<float>(LocalTime(s.time_, clip->Length(), EffectiveWrap(s))), weight);
}

void ClipPlayer::Sample() {
    ++advancing_;
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        if (!s.removed_ && s.enabled_) SampleState(s, std::min(s.weight_, 1.0f));
        if (!IsAlive()) break;
    }
    --advancing_;
    FlushRemoved();
}

void ClipPlayer::Rebind() {
    for (const auto& s : states_)
        s->bound_.Unbind();
}

// Returns false when a handler ended the player, the object or this run of the state; the caller
// must then leave the state as the handler set it. The local reference keeps the event list alive
// if a handler swaps the clip.
bool ClipPlayer::FireEvents(AnimationState& s, double from, double to) {
    const ClipRef clip = s.clip_;
    if (!clip || clip->Events().empty()) return true;
    const unsigned generation = s.generation_;
    bool intact = true;
    GameObject* go = GetGameObject();
    ForEachCrossedEvent(clip->Events(), clip->Length(), EffectiveWrap(s), from, to, s.fromStart_,
                        [&](const AnimationEvent& e) {
                            AnimationHooks::InvokeEvent(*go, e);
                            intact = IsAlive() && go->IsAlive() && s.generation_ == generation;
                            return intact;
                        });
    return intact;
}

void ClipPlayer::Advance(double dt) {
    if (states_.empty()) return;
    ++advancing_;
    // Indexed access survives a handler that adds a state and makes the vector reallocate; the
    // states themselves do not move.
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        if (s.removed_ || !s.enabled_) continue;
        if (s.fadeRate_ != 0.0f) {
            // Fades run on dt alone, not on the state's speed. An overshoot is clamped: weight 0.1
            // at -2 per second with dt 0.1 gives -0.1, so it ends at 0 and the state stops without
            // firing or sampling this frame.
            s.weight_ += s.fadeRate_ * static_cast<float>(dt);
            if ((s.fadeRate_ > 0 && s.weight_ >= s.fadeTarget_) ||
                (s.fadeRate_ < 0 && s.weight_ <= s.fadeTarget_)) {
                s.weight_ = s.fadeTarget_;
                s.fadeRate_ = 0.0f;
                if (s.fadeTarget_ <= 0.0f) {
                    StopState(s);
                    continue;
                }
            }
        }
        const double from = s.time_;
        double to = from + dt * static_cast<double>(s.speed_);
        // With time scale or speed 0 no event is looked for and fromStart_ stays set, but the
        // state is still sampled below.
        if (to == from) continue;
        const WrapMode wrap = EffectiveWrap(s);
        const double length = s.Length();
        // A Once state ends at either end (within the frame loop's due-time tolerance).
        const bool ended =
            wrap == WrapMode::Once && (to > from ? Time::Reached(to, length) : to <= Time::kDueTolerance);
        // A step that lands just short of the end is moved onto it, so that an event exactly at
        // the end is crossed in this last step.
        if (ended) to = to > from ? std::max(to, length) : std::min(to, 0.0);
        // Stored before the events fire, so a handler that rewinds or stops the state is not
        // overwritten.
        s.time_ = to;
        if (!FireEvents(s, from, to)) {
            if (!IsAlive() || !GetGameObject()->IsAlive()) break;
            continue;
        }
        s.fromStart_ = false;
        if (ended) {
            // The overshoot is dropped so the final pose is exactly the end. It must be sampled
            // here, because StopState rewinds and disables the state, and the passes below would
            // skip it.
            s.time_ = to > from ? length : 0.0;
            SampleState(s, std::min(s.weight_, 1.0f));
            if (!IsAlive()) break;
            StopState(s);
        }
    }
    if (IsAlive() && GetGameObject()->IsAlive()) {
        // Fading-out states first, so the others blend over them.
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; i < states_.size(); ++i) {
                AnimationState& s = *states_[i];
                if (s.removed_ || !s.enabled_ || (pass == 0) != (s.fadeTarget_ <= 0.0f)) continue;
                // Fading-out states are written in full and the rest blend over them, so a target
                // at weight 0.25 moves transforms a quarter of the way to its own pose.
                SampleState(s, pass == 0 ? 1.0f : std::min(s.weight_, 1.0f));
                if (!IsAlive()) break;
            }
        }
    }
    --advancing_;
    FlushRemoved();
}

void ClipPlayer::OnEnable() {
    AnimationSystem::Add(this);
    if (playAutomatically_ && defaultClip_) Play();
}

// States keep their time and enabled flag, so without automatic play they resume where they were
// at the next enable.
void ClipPlayer::OnDisable() {
    AnimationSystem::Remove(this);
}

}  // namespace km
