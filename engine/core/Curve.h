#pragma once
// Curve: the engine's one keyframed float curve (animation clips, tween shapes, template fields).
//
// Keys hold a time, a value and in/out slopes (value per second). Between two keys the curve is
// the cubic Hermite segment through both values with the left key's out-slope and the right key's
// in-slope; an infinite slope on either side makes the segment a step that holds the left value.
// Outside the keys the pre- and post-wrap modes apply: Clamp holds the end value, Loop repeats the
// key range, PingPong repeats it back and forth. A curve without keys evaluates to 0; one key is
// a constant.
//
// JSON form (also a template field type):
//   {"keys": [[time, value, inSlope, outSlope], ...], "pre": "clamp", "post": "loop"}
// A key may also be an object {"time": t, "value": v, "in": s, "out": s} (slopes default to 0).
// Wrap names: "clamp" (default), "loop", "pingpong". Keys are sorted by time when read.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace km {

enum class CurveWrap { Clamp = 0, Loop, PingPong };

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inSlope = 0.0f;
    float outSlope = 0.0f;
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    // Straight line from (t0, v0) to (t1, v1), slopes set to the line's slope.
    static Curve Linear(float t0, float v0, float t1, float v1);
    static Curve Constant(float value);
    // Smooth start and end (slopes 0) from (t0, v0) to (t1, v1).
    static Curve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;

    // Inserts the key in time order; a key at an existing time replaces it. Returns its index.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    const std::vector<Keyframe>& Keys() const { return keys_; }
    size_t KeyCount() const { return keys_.size(); }
    bool Empty() const { return keys_.empty(); }
    // Time of the first / last key (0 without keys).
    float StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    CurveWrap PreWrap() const { return pre_; }
    CurveWrap PostWrap() const { return post_; }
    void SetPreWrap(CurveWrap w) { pre_ = w; }
    void SetPostWrap(CurveWrap w) { post_ = w; }

    // Reads the JSON form; false with `error` set (the curve unchanged) on a malformed value.
    bool FromJson(const nlohmann::json& j, std::string* error = nullptr);
    nlohmann::json ToJson() const;

    friend bool operator==(const Curve&, const Curve&) = default;

private:
    float EvaluateInside(float time) const;

    std::vector<Keyframe> keys_;
    CurveWrap pre_ = CurveWrap::Clamp;
    CurveWrap post_ = CurveWrap::Clamp;
};

// "clamp" / "loop" / "pingpong" (case-insensitive); false for other texts.
bool ParseCurveWrap(const std::string& text, CurveWrap& out);
const char* CurveWrapName(CurveWrap w);

}  // namespace km
