#pragma once
// AnimatorController: an immutable state-machine asset (std::shared_ptr<const AnimatorController>)
// for Animator components: parameters, states (each with a clip, its length and a speed), a
// default state and transitions. One layer.
//
// Transitions leave one state ("from") or any state ("from": "any"; checked before the current
// state's own, in file order) for another. A transition can be taken when all its conditions
// hold and, when it has an exit time, when the source state's normalised time reaches it (for
// exitTime < 1 on a looping state: in every cycle; on a state that does not loop: at any time
// from then on). A transition without conditions needs an exit time. Triggers a transition uses
// are consumed (reset) when it is taken. The duration is in seconds ("fixedDuration": true,
// the default) or a fraction of the source state's length; 0 switches at once. "offset" is the
// destination's starting normalised time. An any-state transition into the current state is
// taken only with "canTransitionToSelf" (default true).
//
// JSON asset (content/resources/Animators/...):
//   {
//     "name": "GunAnimator",
//     "parameters": [
//       {"name": "Ready", "type": "trigger"},
//       {"name": "CostBullets", "type": "int", "default": 0},
//       {"name": "MulSpeed", "type": "float", "default": 1},
//       {"name": "IsReloading", "type": "bool", "default": false}
//     ],
//     "defaultState": "Idle",                       optional; default: the first state
//     "states": [
//       {"name": "Idle", "clip": "gun_idle", "length": 1.0, "loop": true},
//       {"name": "Reload", "clip": "gun_reload", "speed": 1, "speedParameter": "MulSpeed",
//        "behaviours": ["ResetOnEntry"]}            optional: on the state
//     ],
//     "behaviours": ["ResetOnEntry"],              optional: on the state machine
//     "transitions": [
//       {"from": "Idle", "to": "Ready", "conditions": [{"parameter": "Ready", "mode": "if"}]},
//       {"from": "any", "to": "Fill", "conditions": [{"parameter": "CostBullets", "mode": "greater",
//        "threshold": 0}], "duration": 0.1, "canTransitionToSelf": false},
//       {"from": "Ready", "to": "Idle", "exitTime": 1.0, "duration": 0.25, "fixedDuration": false}
//     ]
//   }
// Condition modes: "if" / "ifnot" (bool, trigger), "greater" / "less" (int, float), "equals" /
// "notequal" (int). A state's "clip" is looked up through the clip resolver given to FromJson;
// when the resolver has no such clip (or none is given), the state gets a clip of that name with
// the state's "length" (default 1 s) and no curves. "length" and "loop" given on a state override
// the clip's. A state without "clip" has no motion and a length of 1 s.
// "behaviours" (on a state or on the document) lists state behaviours by registered type name
// (StateMachineBehaviour.h); a name no type has is refused with the document.

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace km {

enum class AnimatorParameterType { Float = 0, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { If = 0, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;  // index into Parameters()
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    int from = -1;  // state index; -1: any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    bool fixedDuration = true;
    float offset = 0.0f;
    bool canTransitionToSelf = true;
};

struct AnimatorStateDef {
    std::string name;
    int clip = -1;        // index into Clips(); -1: no motion
    float length = 1.0f;  // seconds (the clip's unless overridden)
    bool loop = false;
    float speed = 1.0f;
    int speedParameter = -1;              // float parameter multiplying the speed; -1: none
    std::vector<int> transitions;         // indices into Transitions(), in order
    std::vector<std::string> behaviours;  // state behaviour type names, in order
};

using ClipResolver = std::function<ClipRef(std::string_view name)>;

class AnimatorController {
public:
    const std::string& Name() const { return name_; }
    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorStateDef>& States() const { return states_; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
    // Any-state transitions, in order (indices into Transitions()).
    const std::vector<int>& AnyStateTransitions() const { return anyState_; }
    // The clips the states use, each once, in order of first use.
    const std::vector<ClipRef>& Clips() const { return clips_; }
    int DefaultState() const { return defaultState_; }
    // The state machine's behaviour type names, in order.
    const std::vector<std::string>& MachineBehaviours() const { return machineBehaviours_; }

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    int FindClip(std::string_view name) const;
    // Length of the first clip with that name; 0 when none.
    float GetClipLength(std::string_view clipName) const;

    // Builders, for code-made controllers (tests, tools). Indices are returned. A builder given an
    // index that names nothing (a state, a parameter, a float parameter for a speed) or a condition
    // mode that does not fit its parameter logs one line and changes nothing: AddTransition then
    // returns -1, the setters false.
    void SetName(std::string name) { name_ = std::move(name); }
    int AddParameter(AnimatorParameter p);
    int AddState(std::string name, ClipRef clip, bool loop = false, float speed = 1.0f);
    int AddTransition(AnimatorTransition t);
    bool SetDefaultState(int index);
    bool SetStateSpeedParameter(int state, int parameter);
    // Behaviours by registered type name (StateMachineBehaviour.h); false with one log line for a
    // name no type has, or a state that is not one.
    bool AddStateBehaviour(int state, std::string typeName);
    bool AddMachineBehaviour(std::string typeName);

    // Parses the JSON asset; null with one error line (prefixed by `source`) when malformed.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, std::string_view defaultName,
                                                        const ClipResolver& clips = {},
                                                        std::string_view source = {});
    static std::shared_ptr<AnimatorController> FromJsonText(std::string_view text,
                                                            std::string_view defaultName,
                                                            const ClipResolver& clips = {},
                                                            std::string_view source = {});

private:
    int AddClipOnce(const ClipRef& clip);
    bool IsState(int index) const;
    bool IsParameter(int index) const;

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorStateDef> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<int> anyState_;
    std::vector<ClipRef> clips_;
    std::vector<std::string> machineBehaviours_;
    int defaultState_ = 0;
};

using ControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace km
