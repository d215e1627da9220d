/*
 * Runs a state machine over animation clips. On the base layer, play requests and parameter
 * changes are recorded and take effect in Advance, which enters the default state, applies the
 * pending request, tries transitions, moves time, fires clip events and samples curves. User code
 * runs at several of these steps and may reset the animator or destroy its object, so a reset
 * bumps generation_ and the steps return false once it no longer matches. Layers above 0 are
 * simpler: they play one state, without fades, transitions or enter and exit callbacks.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationHooks.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ClipEvents.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace km {

namespace {

// Normalised times within this of an exit time have reached it (sums of frame times land a
// rounding error short).
constexpr double kExitTolerance = 1e-6;

const char* ObjName(const Animator& a) {
    return a.GetGameObject() ? a.GetGameObject()->GetName().c_str() : "";
}

}  // namespace

// ---------------------------------------------------------------- controller

void Animator::SetController(ControllerRef controller) {
    // Setting the controller already in use is no restart, so the current state and the parameters
    // survive. With an override in place the call goes on even for the same base, since its clips
    // have to be swapped back.
    if (controller == ctrl_ && !override_) return;
    LeaveMachine();
    override_ = nullptr;
    ctrl_ = std::move(controller);
    clips_ = ctrl_ ? ctrl_->Clips() : std::vector<ClipRef>{};
    MakeBehaviours();
    ResetToDefault();
}

// The override's clips share the base controller's indices, which lets StateLength and StateLoops
// spot a replaced clip by comparing the two lists. A null override also clears the controller and
// leaves the animator idle.
void Animator::SetController(OverrideRef overrideController) {
    if (overrideController && overrideController == override_) return;
    LeaveMachine();
    override_ = std::move(overrideController);
    ctrl_ = override_ ? override_->Base() : nullptr;
    clips_ = override_ ? override_->GetClips() : std::vector<ClipRef>{};
    MakeBehaviours();
    ResetToDefault();
}

void Animator::MakeBehaviours() {
    stateBehaviours_.clear();
    machineBehaviours_.clear();
    if (!ctrl_) return;
    for (const AnimatorStateDef& state : ctrl_->States()) {
        // A list is added even for a state without behaviours, so that stateBehaviours_ and
        // States() share their indices.
        auto& list = stateBehaviours_.emplace_back();
        for (const std::string& name : state.behaviours)
            if (auto b = StateBehaviourRegistry::Create(name)) list.push_back(std::move(b));
    }
    for (const std::string& name : ctrl_->MachineBehaviours())
        if (auto b = StateBehaviourRegistry::Create(name)) machineBehaviours_.push_back(std::move(b));
}

// Must run before the controller and behaviours are replaced, as the exit callbacks belong to the
// old machine. The flag is cleared before the callbacks, so a nested call through one of them does
// nothing.
void Animator::LeaveMachine() {
    if (!machineEntered_) return;
    machineEntered_ = false;
    const ControllerRef keep = ctrl_;
    for (auto& b : machineBehaviours_)
        b->OnStateMachineExit(*this);
}

float Animator::GetClipLength(std::string_view clipName) const {
    for (const ClipRef& c : clips_)
        if (c->Name() == clipName) return c->Length();
    return 0.0f;
}

// Puts the machine back to its start; enterPending_ leaves the enter callbacks to the next
// Advance. Bumping generation_ makes steps still running further up the stack stop, as Intact then
// fails for them.
void Animator::ResetToDefault() {
    ++generation_;
    bound_.assign(clips_.size(), BoundClip{});
    params_.clear();
    hasPending_ = false;
    next_ = -1;
    transElapsed_ = transDuration_ = 0.0;
    for (Layer& l : layers_)
        l = Layer{};
    if (!ctrl_) {
        cur_ = -1;
        enterPending_ = false;
        return;
    }
    for (const AnimatorParameter& p : ctrl_->Parameters())
        params_.push_back(ParamValue{p.defaultFloat, p.defaultInt, p.defaultBool});
    const int def = ctrl_->DefaultState();
    cur_ = (def >= 0 && def < static_cast<int>(ctrl_->States().size())) ? def : 0;
    curTime_ = 0.0;
    curFromStart_ = true;
    enterPending_ = true;
}

void Animator::Rebind() {
    LeaveMachine();
    ResetToDefault();
}

// ---------------------------------------------------------------- parameters

int Animator::Param(std::string_view name, AnimatorParameterType type, bool boolLike) const {
    if (!ctrl_) {
        Log::Warningf("Animator '{}': no controller (parameter '{}')", ObjName(*this), name);
        return -1;
    }
    const int i = ctrl_->FindParameter(name);
    if (i < 0) {
        Log::Warningf("Animator '{}': parameter '{}' does not exist", ObjName(*this), name);
        return -1;
    }
    const AnimatorParameterType t = ctrl_->Parameters()[static_cast<size_t>(i)].type;
    // Bools and triggers share the field b, so with boolLike either kind is accepted and type is
    // ignored. SetTrigger on a bool parameter thus works, but transitions will not clear it
    // afterwards.
    const bool fits =
        boolLike ? (t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger) : t == type;
    if (!fits) {
        Log::Warningf("Animator '{}': parameter '{}' is of another type", ObjName(*this), name);
        return -1;
    }
    return i;
}

bool Animator::HasParameter(std::string_view name) const {
    return ctrl_ && ctrl_->FindParameter(name) >= 0;
}

void Animator::SetTrigger(std::string_view name) {
    if (int i = Param(name, AnimatorParameterType::Trigger, true); i >= 0)
        params_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Param(name, AnimatorParameterType::Trigger, true); i >= 0)
        params_[static_cast<size_t>(i)].b = false;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Param(name, AnimatorParameterType::Bool, true); i >= 0)
        params_[static_cast<size_t>(i)].b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const int i = Param(name, AnimatorParameterType::Bool, true);
    return i >= 0 && params_[static_cast<size_t>(i)].b;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Param(name, AnimatorParameterType::Int, false); i >= 0)
        params_[static_cast<size_t>(i)].i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = Param(name, AnimatorParameterType::Int, false);
    return i >= 0 ? params_[static_cast<size_t>(i)].i : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Param(name, AnimatorParameterType::Float, false); i >= 0)
        params_[static_cast<size_t>(i)].f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = Param(name, AnimatorParameterType::Float, false);
    return i >= 0 ? params_[static_cast<size_t>(i)].f : 0.0f;
}

// ---------------------------------------------------------------- states

int Animator::StateIndex(std::string_view name, int layer) const {
    // Layer -1 is accepted and handled as layer 0, because the play requests test for layer > 0.
    if (layer < -1 || layer >= GetLayerCount()) {
        Log::Warningf("Animator '{}': layer {} does not exist", ObjName(*this), layer);
        return -1;
    }
    if (!ctrl_) {
        Log::Warningf("Animator '{}': no controller (state '{}')", ObjName(*this), name);
        return -1;
    }
    const int s = ctrl_->FindState(name);
    if (s < 0) Log::Warningf("Animator '{}': state '{}' could not be found", ObjName(*this), name);
    return s;
}

const AnimationClip* Animator::StateClip(int s) const {
    const int c = ctrl_->States()[static_cast<size_t>(s)].clip;
    return c >= 0 && static_cast<size_t>(c) < clips_.size() ? clips_[static_cast<size_t>(c)].get() : nullptr;
}

// The result is above 0, so callers can divide by it: a state without a length counts as 1 second.
float Animator::StateLength(int s) const {
    const AnimatorStateDef& def = ctrl_->States()[static_cast<size_t>(s)];
    float len = def.length;
    if (def.clip >= 0 &&
        clips_[static_cast<size_t>(def.clip)] != ctrl_->Clips()[static_cast<size_t>(def.clip)])
        len = clips_[static_cast<size_t>(def.clip)]->Length();  // an override's clip brings its length
    return len > 0 ? len : 1.0f;
}

// A replaced clip decides by its own wrap mode unless that is Default; otherwise the state's flag
// counts. PingPong is played as a plain loop, since AdvanceState and SampleState have no turning
// back.
bool Animator::StateLoops(int s) const {
    const AnimatorStateDef& def = ctrl_->States()[static_cast<size_t>(s)];
    if (def.clip >= 0 &&
        clips_[static_cast<size_t>(def.clip)] != ctrl_->Clips()[static_cast<size_t>(def.clip)]) {
        const AnimationClip& c = *clips_[static_cast<size_t>(def.clip)];
        if (c.Wrap() != WrapMode::Default) return c.IsLooping();
    }
    return def.loop;
}

float Animator::StateSpeed(int s) const {
    const AnimatorStateDef& def = ctrl_->States()[static_cast<size_t>(s)];
    float v = def.speed * speed_;
    if (def.speedParameter >= 0) v *= params_[static_cast<size_t>(def.speedParameter)].f;
    return v;
}

// Normalised time is not wrapped: 3 seconds into a looping state of 2 seconds reads 1.5.
AnimatorStateInfo Animator::Info(int s, double time) const {
    AnimatorStateInfo info;
    if (!ctrl_ || s < 0) return info;
    info.state = s;
    info.name = ctrl_->States()[static_cast<size_t>(s)].name;
    info.length = StateLength(s);
    info.normalizedTime = static_cast<float>(time / info.length);
    info.speed = StateSpeed(s);
    info.loop = StateLoops(s);
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    if (layer > 0 && layer < GetLayerCount()) {
        const Layer& l = layers_[static_cast<size_t>(layer - 1)];
        return Info(l.state, l.time);
    }
    return layer == 0 ? Info(cur_, curTime_) : AnimatorStateInfo{};
}

// layers_ holds what lies above the base layer: layer n is at index n - 1, and a count of 3 keeps
// two entries.
void Animator::SetLayerCount(int count) {
    layers_.resize(static_cast<size_t>(std::max(count, 1) - 1));
}

// A NaN time means keep playing: nothing happens if the layer is already in s, and another state
// starts at 0. The change takes effect at once, without the pending step.
void Animator::PlayOnLayer(int layer, int s, double time) {
    Layer& l = layers_[static_cast<size_t>(layer - 1)];
    if (std::isnan(time) && l.state == s) return;
    l.state = s;
    l.time = std::isnan(time) ? 0.0 : time;
    l.fromStart = true;
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
    return layer == 0 && next_ >= 0 ? Info(next_, nextTime_) : AnimatorStateInfo{};
}

// ---------------------------------------------------------------- requests

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    const int s = StateIndex(state, layer);
    if (s < 0) return;
    if (layer > 0) {
        // An infinite time asks to keep the current position; it is turned into NaN, the mark that
        // PlayOnLayer and ApplyPending look for.
        PlayOnLayer(layer, s, std::isinf(normalizedTime) ? std::nan("") : normalizedTime * StateLength(s));
        return;
    }
    // The base layer just records the request; another one made before the next Advance replaces
    // it. The time stays a fraction until ApplyPending multiplies it by the state's length.
    pending_ = Pending{};
    pending_.state = s;
    pending_.time = std::isinf(normalizedTime) ? std::nan("") : static_cast<double>(normalizedTime);
    pending_.normalizedTime = true;
    hasPending_ = true;
}

void Animator::PlayInFixedTime(std::string_view state, int layer, float fixedTime) {
    const int s = StateIndex(state, layer);
    if (s < 0) return;
    if (layer > 0) {
        PlayOnLayer(layer, s, std::isinf(fixedTime) ? std::nan("") : static_cast<double>(fixedTime));
        return;
    }
    pending_ = Pending{};
    pending_.state = s;
    pending_.time = std::isinf(fixedTime) ? std::nan("") : static_cast<double>(fixedTime);
    hasPending_ = true;
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer,
                         float normalizedOffset) {
    const int s = StateIndex(state, layer);
    if (s < 0) return;
    if (layer > 0) {
        // Upper layers have no fades, so a cross-fade cuts straight to the state and the duration
        // goes unused.
        PlayOnLayer(layer, s, std::isfinite(normalizedOffset) ? normalizedOffset * StateLength(s) : 0.0);
        return;
    }
    pending_ = Pending{};
    pending_.state = s;
    pending_.fade = true;
    pending_.normalizedDuration = true;
    pending_.duration = std::max(normalizedDuration, 0.0f);
    pending_.time = std::isfinite(normalizedOffset) ? normalizedOffset : 0.0;
    pending_.normalizedTime = true;
    hasPending_ = true;
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float fixedOffset) {
    const int s = StateIndex(state, layer);
    if (s < 0) return;
    if (layer > 0) {
        PlayOnLayer(layer, s, std::isfinite(fixedOffset) ? fixedOffset : 0.0);
        return;
    }
    pending_ = Pending{};
    pending_.state = s;
    pending_.fade = true;
    pending_.duration = std::max(seconds, 0.0f);
    pending_.time = std::isfinite(fixedOffset) ? fixedOffset : 0.0;
    hasPending_ = true;
}

// ---------------------------------------------------------------- update

bool Animator::Intact(unsigned generation) const {
    // Asked after callbacks. False means the animator or its object is gone, or that a reset
    // replaced the machine, so indices and references taken earlier are stale and the caller must
    // leave without using them.
    return IsAlive() && GetGameObject()->IsAlive() && generation == generation_;
}

bool Animator::Fire(CallbackList<Animator&, const AnimatorStateInfo&>& list, const AnimatorStateInfo& info) {
    if (list.Size() == 0) return true;
    const unsigned g = generation_;
    const ControllerRef keep = ctrl_;  // the info's name stays valid
    list.Invoke(*this, info);
    return Intact(g);
}

bool Animator::RunStateBehaviours(const AnimatorStateInfo& info, bool enter) {
    if (info.state < 0 || static_cast<size_t>(info.state) >= stateBehaviours_.size()) return true;
    const unsigned g = generation_;
    const ControllerRef keep = ctrl_;
    auto& list = stateBehaviours_[static_cast<size_t>(info.state)];
    for (size_t i = 0; i < list.size(); ++i) {
        StateMachineBehaviour& b = *list[i];
        if (enter) {
            b.OnStateEnter(*this, info);
        } else {
            b.OnStateExit(*this, info);
        }
        if (!Intact(g)) return false;
    }
    return true;
}

bool Animator::Enter(const AnimatorStateInfo& info) {
    return Fire(enter_, info) && RunStateBehaviours(info, true);
}

bool Animator::Exit(const AnimatorStateInfo& info) {
    return Fire(exit_, info) && RunStateBehaviours(info, false);
}

// Moves to dest at once. The infos are taken first and the fields changed before the callbacks, so
// code in them already sees dest as current. An abandoned fade target was entered when its fade
// began, so it gets an exit too, after the old state's.
bool Animator::SwitchNow(int dest, double destTime) {
    const AnimatorStateInfo old = Info(cur_, curTime_);
    const AnimatorStateInfo oldNext =
        next_ >= 0 && next_ != dest ? Info(next_, nextTime_) : AnimatorStateInfo{};
    next_ = -1;
    cur_ = dest;
    curTime_ = destTime;
    curFromStart_ = true;
    const ControllerRef keep = ctrl_;
    if (!Exit(old)) return false;
    if (oldNext.IsValid() && !Exit(oldNext)) return false;
    return Enter(Info(cur_, curTime_));
}

// Starts a fade from cur_ to dest. A running fade to another state is dropped: its target gets its
// exit, and cur_ stays the source. The enter callback comes now, at the start; the exit of cur_
// follows in Advance when the fade is over.
bool Animator::Begin(int dest, double destTime, float duration) {
    if (duration <= 0.0f) return SwitchNow(dest, destTime);
    const ControllerRef keep = ctrl_;
    if (next_ >= 0 && next_ != dest) {
        const AnimatorStateInfo oldNext = Info(next_, nextTime_);
        next_ = -1;
        if (!Exit(oldNext)) return false;
    }
    next_ = dest;
    nextTime_ = destTime;
    nextFromStart_ = true;
    transElapsed_ = 0.0;
    transDuration_ = duration;
    return Enter(Info(next_, nextTime_));
}

// The flag is cleared and the request copied before the switch, so a callback that asks for
// another state has its request kept for the next Advance.
bool Animator::ApplyPending() {
    if (!hasPending_) return true;
    hasPending_ = false;
    const Pending p = pending_;
    if (p.state < 0 || p.state >= static_cast<int>(ctrl_->States().size())) return true;
    const double len = StateLength(p.state);
    if (!p.fade) {
        if (std::isnan(p.time)) {
            if (p.state == cur_ && next_ < 0) return true;  // already playing: continue
            return SwitchNow(p.state, p.state == cur_ ? curTime_ : 0.0);
        }
        return SwitchNow(p.state, p.normalizedTime ? p.time * len : p.time);
    }
    // A normalised duration is a fraction of the state being left: 0.25 of a 2 second state fades
    // for 0.5 seconds.
    const float duration = p.normalizedDuration ? p.duration * StateLength(cur_) : p.duration;
    return Begin(p.state, p.normalizedTime ? p.time * len : p.time, duration);
}

bool Animator::Conditions(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const ParamValue& v = params_[static_cast<size_t>(c.parameter)];
        const bool isInt =
            ctrl_->Parameters()[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Int;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v.b;
                break;
            case ConditionMode::IfNot:
                ok = !v.b;
                break;
            case ConditionMode::Greater:
                ok = isInt ? static_cast<float>(v.i) > c.threshold : v.f > c.threshold;
                break;
            case ConditionMode::Less:
                ok = isInt ? static_cast<float>(v.i) < c.threshold : v.f < c.threshold;
                break;
            case ConditionMode::Equals:
                // The threshold is a float, so it is rounded to the nearest integer before the
                // comparison; 2.9999 matches 3.
                ok = v.i == static_cast<int>(std::lround(c.threshold));
                break;
            case ConditionMode::NotEqual:
                ok = v.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Starts at most one transition from cur_ and reports it in began; the return value says whether
// the animator is still intact. Any-state transitions come before the state's own, and the first
// match wins.
bool Animator::TryTransitions(bool withExitTime, double prevNorm, double curNorm, bool& began) {
    const auto& all = ctrl_->Transitions();
    const bool loops = StateLoops(cur_);
    auto exitReached = [&](const AnimatorTransition& t) {
        if (!t.hasExitTime) return true;
        if (!withExitTime || curNorm <= prevNorm) return false;
        const double cur = curNorm + kExitTolerance;
        // An exit time below 1 comes round once per loop, and k is the last cycle that has passed
        // it. With exit time 0.75, a step from 1.6 to 1.8 gives k = 1, and 1.75 lies after 1.6, so
        // it is reached. A step from 1.8 to 1.9 gives 1.75 again, which is too early.
        if (loops && t.exitTime < 1.0f) {
            const double k = std::floor(cur - t.exitTime);
            return k >= 0 && t.exitTime + k > prevNorm + kExitTolerance;
        }
        // A state that does not loop stays past its exit time, so conditions that come true later
        // can still take the transition. In a looping state an exit time of 1 or more counts just
        // in the step that crosses it.
        if (!loops) return cur >= t.exitTime;
        return prevNorm + kExitTolerance < t.exitTime && cur >= t.exitTime;
    };
    auto consider = [&](int index) -> const AnimatorTransition* {
        const AnimatorTransition& t = all[static_cast<size_t>(index)];
        if (t.hasExitTime && !withExitTime) return nullptr;
        if (t.from < 0 && t.to == cur_ && !t.canTransitionToSelf) return nullptr;
        if (!exitReached(t) || !Conditions(t)) return nullptr;
        return &t;
    };
    const AnimatorTransition* chosen = nullptr;
    for (int i : ctrl_->AnyStateTransitions())
        if ((chosen = consider(i))) break;
    if (!chosen)
        for (int i : ctrl_->States()[static_cast<size_t>(cur_)].transitions)
            if ((chosen = consider(i))) break;
    if (!chosen) return true;
    // The chosen transition uses up its triggers; those of transitions passed over stay set.
    // Clearing comes before Begin, so a trigger set by an enter or exit callback is kept.
    for (const AnimatorCondition& c : chosen->conditions)
        if (ctrl_->Parameters()[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
            params_[static_cast<size_t>(c.parameter)].b = false;
    began = true;
    const float duration = chosen->fixedDuration ? chosen->duration : chosen->duration * StateLength(cur_);
    return Begin(chosen->to, static_cast<double>(chosen->offset) * StateLength(chosen->to), duration);
}

bool Animator::AdvanceState(int s, double& time, bool& fromStart, float dt) {
    const double from = time;
    const double to = from + static_cast<double>(dt) * StateSpeed(s);
    // A step of 0 leaves fromStart set, so an event at the start time still fires when the state
    // first moves.
    if (to == from) return true;
    // Stored before the events go out, so their receivers see the new position.
    time = to;
    const AnimationClip* clip = StateClip(s);
    const bool includeStart = fromStart;
    fromStart = false;
    if (!clip || clip->Events().empty()) return true;
    // An event may swap the controller and release the clip whose event list is being walked; this
    // reference keeps it alive to the end.
    const ClipRef keep = clips_[static_cast<size_t>(ctrl_->States()[static_cast<size_t>(s)].clip)];
    const unsigned g = generation_;
    GameObject* go = GetGameObject();
    bool intact = true;
    ForEachCrossedEvent(clip->Events(), clip->Length(), StateLoops(s) ? WrapMode::Loop : WrapMode::Once, from,
                        to, includeStart, [&](const AnimationEvent& e) {
                            AnimationHooks::InvokeEvent(*go, e);
                            intact = Intact(g);
                            return intact;
                        });
    return intact;
}

void Animator::SampleState(int s, double time, float weight) {
    const int c = ctrl_->States()[static_cast<size_t>(s)].clip;
    if (c < 0 || static_cast<size_t>(c) >= clips_.size()) return;
    const AnimationClip& clip = *clips_[static_cast<size_t>(c)];
    if (clip.Curves().empty()) return;
    BoundClip& b = bound_[static_cast<size_t>(c)];
    if (!b.IsBound()) b.Bind(*GetGameObject(), clip);
    const double len = clip.Length();
    double local = 0.0;
    if (len > 0) {
        if (StateLoops(s)) {
            // fmod keeps the sign of time: -0.25 in a clip of 1 second gives -0.25, and adding the
            // length makes it 0.75.
            local = std::fmod(time, len);
            if (local < 0) local += len;
        } else {
            local = std::clamp(time, 0.0, len);
        }
    }
    b.Sample(clip, static_cast<float>(local), weight);
}

void Animator::Advance(float dt) {
    if (!ctrl_ || !GetGameObject() || cur_ < 0) return;
    const ControllerRef keep = ctrl_;
    const OverrideRef keepOverride = override_;
    const unsigned g = generation_;
    if (enterPending_) {
        enterPending_ = false;
        machineEntered_ = true;
        for (size_t i = 0; i < machineBehaviours_.size(); ++i) {
            machineBehaviours_[i]->OnStateMachineEnter(*this);
            if (!Intact(g)) return;
        }
        if (!Enter(Info(cur_, curTime_))) return;
    }
    if (!ApplyPending() || !Intact(g)) return;
    bool began = false;
    // First look, before time moves: transitions with an exit time are left out. None is
    // considered while a fade runs, though a pending request can still replace the fade.
    if (next_ < 0 && (!TryTransitions(false, 0.0, 0.0, began) || !Intact(g))) return;

    const int stateBefore = cur_;
    const double prevNorm = curTime_ / StateLength(cur_);
    if (!AdvanceState(cur_, curTime_, curFromStart_, dt)) return;
    if (next_ >= 0) {
        if (!AdvanceState(next_, nextTime_, nextFromStart_, dt)) return;
        // The fade follows the animator's speed but not the states' speeds: at speed 2 a frame of
        // 0.1 seconds adds 0.2. fabs lets it finish at a negative speed too.
        transElapsed_ += std::fabs(static_cast<double>(dt) * speed_);
        if (transElapsed_ >= transDuration_) {
            // The target takes over with the time it has gathered. Its enter callback already ran
            // in Begin, so just the old state's exit is due.
            const AnimatorStateInfo old = Info(cur_, curTime_);
            cur_ = next_;
            curTime_ = nextTime_;
            curFromStart_ = nextFromStart_;
            next_ = -1;
            if (!Exit(old)) return;
        }
    }
    // Second look, now with exit times; skipped after a change of state, as prevNorm belongs to
    // stateBefore. Transitions without an exit time are tested again, so a trigger set by a clip
    // event can work in the same frame.
    if (!began && next_ < 0 && cur_ == stateBefore) {
        const double curNorm = curTime_ / StateLength(cur_);
        if (!TryTransitions(true, prevNorm, curNorm, began) || !Intact(g)) return;
    }

    SampleState(cur_, curTime_, 1.0f);
    if (next_ >= 0 && Intact(g)) {
        // 0.1 seconds into a fade of 0.4 gives the target a weight of 0.25, applied after the
        // current state at weight 1.
        const double w = transDuration_ > 0 ? std::clamp(transElapsed_ / transDuration_, 0.0, 1.0) : 1.0;
        SampleState(next_, nextTime_, static_cast<float>(w));
    }
    for (Layer& l : layers_) {
        if (l.state < 0 || !Intact(g)) continue;
        if (!AdvanceState(l.state, l.time, l.fromStart, dt)) return;
        SampleState(l.state, l.time, 1.0f);
    }
}

// ---------------------------------------------------------------- lifecycle

void Animator::OnEnable() {
    if (resetOnEnable_) {
        resetOnEnable_ = false;
        LeaveMachine();
        ResetToDefault();
    }
    AnimationSystem::Add(this);
}

void Animator::OnDestroy() {
    LeaveMachine();
}

void Animator::OnDisable() {
    AnimationSystem::Remove(this);
    // Switching off just the component keeps the state for later. If the object is inactive in the
    // hierarchy, the machine restarts from its default state, but the reset waits for OnEnable.
    if (GetGameObject() && !GetGameObject()->IsActiveInHierarchy()) resetOnEnable_ = true;
}

}  // namespace km
