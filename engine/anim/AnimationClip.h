#pragma once
// AnimationClip: an immutable clip asset shared by players and animators
// (std::shared_ptr<const AnimationClip>).
//
// A clip has a name, a length in seconds, a wrap mode, curves and events. Curves animate objects
// found by a path below the object that plays the clip ("" is that object itself, "a/b" a
// grandchild, as Transform::Find reads it):
//   position.x|y|z   local position
//   rotation.x|y|z   local rotation as Euler angles in degrees (axes not animated keep theirs)
//   scale.x|y|z      local scale
//   active           the object's active flag (value > 0.5 is active)
//   <property> of a component type, e.g. "alpha" of "CanvasGroup": set through
//                    AnimationHooks' property setter
// Events call an operation by name when playback crosses their time (engine/anim/ClipEvents.h).
//
// JSON asset (content/resources/..., one clip per file; the file's base name is the default name):
//   {
//     "name": "LoadingFadeIn",           optional
//     "length": 0.5,                     optional; default: the latest key or event time
//     "wrap": "once",                    "default" | "once" | "loop" | "pingpong" | "clampforever"
//     "frameRate": 60,                   optional; frames per second (default 60), the unit of
//                                        frame ranges (engine/anim/CutClip.h)
//     "curves": [
//       {"path": "Panel", "property": "position.y", "keys": [[0, 0, 0, 0], [0.5, 10, 0, 0]]},
//       {"path": "Icon", "property": "active", "keys": [[0, 0, "inf", "inf"], [0.2, 1, "inf", "inf"]]},
//       {"path": "", "component": "CanvasGroup", "property": "alpha", "keys": [[0, 0], [0.5, 1]]}
//     ],
//     "events": [
//       {"time": 0.0, "function": "OnSettleStart"},
//       {"time": 0.3, "function": "PlaySound", "string": "SE_STAR"},     or "int": n / "float": x
//     ]
//   }
// A curve's keys use the Curve JSON form (engine/core/Curve.h): a list of keys or an object.

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Curve.h"

namespace km {

// Default: the player's wrap mode decides (a player's Default is Once).
enum class WrapMode { Default = 0, Once, Loop, PingPong, ClampForever };

bool ParseWrapMode(std::string_view text, WrapMode& out);
const char* WrapModeName(WrapMode mode);

enum class ClipProperty { Position, Rotation, Scale, Active, Float };

struct ClipCurve {
    std::string path;
    ClipProperty property = ClipProperty::Position;
    int axis = 0;              // 0..2 for position, rotation and scale
    std::string component;     // Float only
    std::string propertyName;  // Float only
    Curve curve;
};

class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length, WrapMode wrap = WrapMode::Default)
        : name_(std::move(name)), length_(length), wrap_(wrap) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    float Length() const { return length_; }
    void SetLength(float seconds) { length_ = seconds < 0 ? 0 : seconds; }
    WrapMode Wrap() const { return wrap_; }
    void SetWrap(WrapMode w) { wrap_ = w; }
    bool IsLooping() const { return wrap_ == WrapMode::Loop || wrap_ == WrapMode::PingPong; }
    // Frames per second; frame k lies at k / FrameRate() seconds.
    float FrameRate() const { return frameRate_; }
    void SetFrameRate(float fps) { frameRate_ = fps > 0 ? fps : kDefaultFrameRate; }
    static constexpr float kDefaultFrameRate = 60.0f;

    const std::vector<ClipCurve>& Curves() const { return curves_; }
    // Events in time order.
    const std::vector<AnimationEvent>& Events() const { return events_; }

    void AddCurve(ClipCurve c) { curves_.push_back(std::move(c)); }
    void AddPositionCurve(std::string path, int axis, Curve c);
    void AddRotationCurve(std::string path, int axis, Curve c);
    void AddScaleCurve(std::string path, int axis, Curve c);
    void AddActiveCurve(std::string path, Curve c);
    void AddFloatCurve(std::string path, std::string component, std::string property, Curve c);
    // Keeps the list in time order (events at equal times keep insertion order).
    void AddEvent(AnimationEvent e);
    void AddEvent(float time, std::string function, EventArg arg = {}) {
        AddEvent(AnimationEvent{time, std::move(function), std::move(arg)});
    }

    // Parses the JSON asset; null with one error line (prefixed by `source`) when malformed.
    // `defaultName` names a clip whose document has no "name".
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, std::string_view defaultName,
                                                   std::string_view source = {});
    static std::shared_ptr<AnimationClip> FromJsonText(std::string_view text, std::string_view defaultName,
                                                       std::string_view source = {});

private:
    std::string name_;
    float length_ = 0.0f;
    WrapMode wrap_ = WrapMode::Default;
    float frameRate_ = kDefaultFrameRate;
    std::vector<ClipCurve> curves_;
    std::vector<AnimationEvent> events_;
};

using ClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace km
