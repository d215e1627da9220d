#pragma once
// Animator: the state-machine animation component. It runs an AnimatorController (or an
// override controller) on one layer: parameters, a current state with a playback time, and at
// most one running transition. It advances in the frame's animation phase (AnimationSystem) by
// the frame's scaled time; Advance(dt) may also be called directly (Advance(0) applies pending
// Play / CrossFade requests and re-samples the pose without moving time).
//
// One update, in order:
//   1. the initial state's enter callback (first update after a controller is set or reset);
//   2. a pending Play / CrossFade request is applied;
//   3. when no transition runs: the first transition without exit time whose conditions hold
//      (any-state transitions first, then the current state's, in order) is taken, so a
//      trigger set earlier in the frame moves the state in this frame's animation phase;
//   4. the current state (and the transition's destination) advance by dt x speed, where speed
//      = state speed x its speed parameter x the animator's speed; their clips' crossed events
//      fire through AnimationHooks on this object (ClipEvents.h rules; a state that does not
//      loop holds no events past its end); a transition whose time is up completes;
//   5. when no transition began or runs: transitions are checked again, now with exit times
//      (the step just made is what "reaching" an exit time means);
//   6. the clips' curves are sampled (during a transition the destination blends in).
// Taking a transition consumes the triggers its conditions use. A zero-duration transition
// switches at once; otherwise the source stays the current state until the transition ends.
//
// State times are unwrapped seconds, so normalised time (time / length) keeps growing past 1 (and
// below 0 at negative speeds); a state without a clip, or with a 0-length clip, counts as 1 s.
//
// State behaviours (StateMachineBehaviour.h), made for this animator when its controller is set:
//   - machine enter: the machine's behaviours' OnStateMachineEnter, in list order, run in step 1
//     before the initial state's enter (at the start and after every reset);
//   - state enter / exit: wherever a state is entered or left (below), the animator's own enter or
//     exit listeners run first, then that state's behaviours' OnStateEnter / OnStateExit in list
//     order;
//   - machine exit: the machine's behaviours' OnStateMachineExit, in list order, when a machine
//     that was entered is left: its controller is replaced or cleared, the animator resets
//     (re-activation, Rebind) or is destroyed. No state exit runs then.
//
// Callbacks: enter listeners run when a state is entered (at the start of a transition into it,
// or at once for a switch), exit listeners when it is left (at the end of the transition out of
// it, or at once: exit of the old state, then enter of the new). Listeners may set parameters,
// Play, CrossFade or destroy the object; changing the controller from a listener ends the
// update.
//
// Layers above 0 (SetLayerCount, "layerCount" in documents; 1 by default): each plays one state
// of the same controller, chosen by Play / PlayInFixedTime on that layer (CrossFade there plays
// at once), with no transitions; it advances with the base layer and is sampled over it, in
// layer order; until a state is played on it a layer holds none. A layer outside
// 0..count-1 logs the same warning as an unknown state.
//
// Re-activating the object (not re-enabling the component) resets the animator: parameters to
// their defaults, the default state at time 0, no transition. A disabled animator does not
// advance. Unknown states and parameters log one warning and change nothing. Main thread only.

#include <cmath>
#include <functional>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/anim/BoundClip.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/scene/Component.h"

namespace km {

struct AnimatorStateInfo {
    std::string_view name;  // valid while the controller is
    int state = -1;         // index in the controller; -1: none
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds
    float speed = 0.0f;   // effective speed
    bool loop = false;
    bool IsValid() const { return state >= 0; }
    bool IsName(std::string_view n) const { return state >= 0 && name == n; }
};

class Animator : public Component {
public:
    // "Keep the time" for Play: a state that is already current continues, another starts at 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    using StateCallback = std::function<void(Animator&, const AnimatorStateInfo&)>;

    // ---- controller ----
    void SetController(ControllerRef controller);
    void SetController(OverrideRef overrideController);
    const ControllerRef& GetController() const { return ctrl_; }
    const OverrideRef& GetOverrideController() const { return override_; }
    bool HasController() const { return ctrl_ != nullptr; }
    // The clips the animator plays (overrides applied), in the controller's clip order.
    const std::vector<ClipRef>& GetClips() const { return clips_; }
    // Length of the first clip with that name; 0 when none (or no controller).
    float GetClipLength(std::string_view clipName) const;

    // ---- parameters ----
    bool HasParameter(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // ---- layers (see the header note) ----
    void SetLayerCount(int count);
    int GetLayerCount() const { return static_cast<int>(layers_.size()) + 1; }

    // ---- playback (applied at the next update; layer -1 is the base layer 0) ----
    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    void PlayInFixedTime(std::string_view state, int layer = -1, float fixedTime = kKeepTime);
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedOffset = 0.0f);
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1,
                              float fixedOffset = 0.0f);

    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    // The destination of the running transition; invalid when none runs.
    AnimatorStateInfo GetNextStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const { return layer == 0 && next_ >= 0; }

    float GetSpeed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    bool GetApplyRootMotion() const { return applyRootMotion_; }
    void SetApplyRootMotion(bool on) { applyRootMotion_ = on; }

    void Advance(float dt);
    // Resolves clip paths again and returns to the default state with default parameters.
    void Rebind();

    CallbackToken AddStateEnterListener(StateCallback cb) { return enter_.Add(std::move(cb)); }
    CallbackToken AddStateExitListener(StateCallback cb) { return exit_.Add(std::move(cb)); }
    void RemoveStateListener(CallbackToken t) {
        enter_.Remove(t);
        exit_.Remove(t);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct ParamValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Pending {
        int state = -1;
        bool fade = false;
        bool normalizedDuration = false;
        float duration = 0.0f;
        double time = 0.0;  // seconds, or NaN: keep
        bool normalizedTime = false;
    };

    int Param(std::string_view name, AnimatorParameterType type, bool boolLike) const;
    int StateIndex(std::string_view name, int layer) const;
    float StateLength(int s) const;
    bool StateLoops(int s) const;
    float StateSpeed(int s) const;
    const AnimationClip* StateClip(int s) const;
    AnimatorStateInfo Info(int s, double time) const;
    void ResetToDefault();
    bool ApplyPending();
    bool TryTransitions(bool withExitTime, double prevNorm, double curNorm, bool& began);
    bool Conditions(const AnimatorTransition& t) const;
    bool Begin(int dest, double destTime, float duration);
    bool SwitchNow(int dest, double destTime);
    bool AdvanceState(int s, double& time, bool& fromStart, float dt);
    void SampleState(int s, double time, float weight);
    bool Fire(CallbackList<Animator&, const AnimatorStateInfo&>& list, const AnimatorStateInfo& info);
    bool Enter(const AnimatorStateInfo& info);
    bool Exit(const AnimatorStateInfo& info);
    bool RunStateBehaviours(const AnimatorStateInfo& info, bool enter);
    void MakeBehaviours();
    void LeaveMachine();
    bool Intact(unsigned generation) const;

    ControllerRef ctrl_;
    OverrideRef override_;
    std::vector<ClipRef> clips_;
    std::vector<BoundClip> bound_;
    std::vector<ParamValue> params_;
    int cur_ = -1;
    double curTime_ = 0.0;
    bool curFromStart_ = true;
    int next_ = -1;
    double nextTime_ = 0.0;
    bool nextFromStart_ = true;
    double transElapsed_ = 0.0;
    double transDuration_ = 0.0;
    Pending pending_;
    bool hasPending_ = false;
    bool enterPending_ = false;
    bool resetOnEnable_ = false;
    bool applyRootMotion_ = false;
    float speed_ = 1.0f;
    unsigned generation_ = 0;  // bumped by SetController / reset
    // Layers above 0: one state each, no transitions.
    struct Layer {
        int state = -1;
        double time = 0.0;
        bool fromStart = true;
    };
    std::vector<Layer> layers_;
    // Plays state s on layer (1 and up) from `time` seconds (NaN: keep when already playing).
    void PlayOnLayer(int layer, int s, double time);
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> stateBehaviours_;  // by state
    std::vector<std::unique_ptr<StateMachineBehaviour>> machineBehaviours_;
    bool machineEntered_ = false;
    CallbackList<Animator&, const AnimatorStateInfo&> enter_;
    CallbackList<Animator&, const AnimatorStateInfo&> exit_;
};

}  // namespace km
