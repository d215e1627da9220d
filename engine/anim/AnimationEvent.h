#pragma once
// AnimationEvent: a point of a clip at which an operation is called by name on the object that
// plays the clip, with an optional argument (an int, a float or a text; enum arguments are
// written as their name or number, as the receiving operation expects).
//
// Who receives the call is not the clip's business: players and animators hand every crossed
// event to AnimationHooks::InvokeEvent (engine/anim/AnimationHooks.h), which the component
// registry plugs into.

#include <string>

namespace km {

struct EventArg {
    enum class Kind { None = 0, Int, Float, String };
    Kind kind = Kind::None;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;

    static EventArg Int(int v) { return EventArg{Kind::Int, v, static_cast<float>(v), {}}; }
    static EventArg Float(float v) { return EventArg{Kind::Float, static_cast<int>(v), v, {}}; }
    static EventArg String(std::string v) { return EventArg{Kind::String, 0, 0.0f, std::move(v)}; }
    bool IsNone() const { return kind == Kind::None; }
    friend bool operator==(const EventArg&, const EventArg&) = default;
};

struct AnimationEvent {
    float time = 0.0f;     // seconds into the clip
    std::string function;  // operation name
    EventArg arg;
    friend bool operator==(const AnimationEvent&, const AnimationEvent&) = default;
};

}  // namespace km
