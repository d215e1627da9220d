/*
 * Keeps a value over time as keys sorted by time and interpolates between them with cubic Hermite
 * segments. Evaluate brings a time outside the keys back into their range by that side's wrap
 * mode, then hands it to EvaluateInside, which finds the segment by binary search. That search
 * relies on the time order, which the constructor and AddKey both keep. ToJson writes a form that
 * FromJson reads back.
 */
#include "engine/core/Curve.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace km {

namespace {

// The cast to unsigned char matters because std::tolower is undefined for the negative values a
// plain char can hold.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool ReadFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return true;
}

// Slopes may be written as numbers or as "inf" / "-inf" (a step).
bool ReadSlope(const nlohmann::json& j, float& out) {
    if (j.is_string()) {
        std::string s = Lower(j.get<std::string>());
        if (s == "inf" || s == "+inf" || s == "infinity") {
            out = INFINITY;
            return true;
        }
        if (s == "-inf" || s == "-infinity") {
            out = -INFINITY;
            return true;
        }
        return false;
    }
    return ReadFloat(j, out);
}

// JSON has no infinity: the library would dump one as null, which ReadSlope refuses, so a step
// goes out as text.
nlohmann::json WriteSlope(float s) {
    if (std::isinf(s)) return s > 0 ? "inf" : "-inf";
    return s;
}

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable, so keys sharing a time stay in the given order and form a jump: the first ends the
    // segment before, the last starts the one after.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // With both slopes equal to this one the cubic is a straight line: (0, 0) to (2, 4) gives
    // slope 2. Equal times would divide by zero, hence 0.
    const float slope = (t1 != t0) ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

Curve Curve::Constant(float value) {
    return Curve({Keyframe{0.0f, value, 0.0f, 0.0f}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    return Curve({Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}});
}

int Curve::AddKey(const Keyframe& key) {
    // An exactly equal time replaces the key found; otherwise inserting here keeps the order, and
    // the indices of later keys move up by one.
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (it != keys_.end() && it->time == key.time) {
        *it = key;
    } else {
        it = keys_.insert(it, key);
    }
    return static_cast<int>(it - keys_.begin());
}

float Curve::EvaluateInside(float t) const {
    // keys_.size() >= 2 and t within [front, back].
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float tt, const Keyframe& k) { return tt < k.time; });
    if (it == keys_.end()) return keys_.back().value;
    if (it == keys_.begin()) return keys_.front().value;
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    // A step holds the left value until b's time. Going on could multiply infinity by a zero
    // weight at s = 0 and give NaN.
    if (std::isinf(a.outSlope) || std::isinf(b.inSlope)) return a.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Slopes are per unit of time while s runs from 0 to 1, so dt scales them. EaseInOut(0, 0, 2,
    // 10) at t = 0.5 has s = 0.25 and h01 = 0.15625, giving 1.5625.
    return h00 * a.value + h10 * dt * a.outSlope + h01 * b.value + h11 * dt * b.inSlope;
}

float Curve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1) return keys_.front().value;
    const float start = keys_.front().time;
    const float end = keys_.back().time;
    const float span = end - start;
    if (t < start || t > end) {
        const CurveWrap w = t < start ? pre_ : post_;
        // Keys that all share one time leave no span to repeat, and fmod by zero would give NaN.
        if (w == CurveWrap::Clamp || span <= 0.0f)
            return t < start ? keys_.front().value : keys_.back().value;
        const float rel = t - start;
        if (w == CurveWrap::Loop) {
            // fmod keeps the sign of rel, so times before the start need one span added: with keys
            // over 0..2, t = 5 reads 1 and t = -0.5 reads 1.5.
            float m = std::fmod(rel, span);
            if (m < 0) m += span;
            t = start + m;
        } else {
            // One period runs there and back: over 0..2, t = 3 gives m = 3, folded to 1.
            float m = std::fmod(rel, 2.0f * span);
            if (m < 0) m += 2.0f * span;
            t = start + (m <= span ? m : 2.0f * span - m);
        }
    }
    return EvaluateInside(t);
}

bool ParseCurveWrap(const std::string& text, CurveWrap& out) {
    const std::string s = Lower(text);
    if (s == "clamp" || s == "once" || s == "clampforever" || s == "default") {
        out = CurveWrap::Clamp;
    } else if (s == "loop") {
        out = CurveWrap::Loop;
    } else if (s == "pingpong") {
        out = CurveWrap::PingPong;
    } else {
        return false;
    }
    return true;
}

const char* CurveWrapName(CurveWrap w) {
    switch (w) {
        case CurveWrap::Loop:
            return "loop";
        case CurveWrap::PingPong:
            return "pingpong";
        default:
            return "clamp";
    }
}

// The curve changes only after every key has parsed, so a failure leaves it as it was.
bool Curve::FromJson(const nlohmann::json& j, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const nlohmann::json* keysJson = &j;
    CurveWrap pre = CurveWrap::Clamp, post = CurveWrap::Clamp;
    if (j.is_object()) {
        auto k = j.find("keys");
        if (k == j.end()) return fail("curve: no \"keys\"");
        keysJson = &*k;
        for (const char* name : {"pre", "post"}) {
            auto w = j.find(name);
            if (w == j.end()) continue;
            CurveWrap mode;
            if (!w->is_string() || !ParseCurveWrap(w->get<std::string>(), mode))
                return fail(std::string("curve: bad wrap mode in \"") + name + "\"");
            (name[1] == 'r' ? pre : post) = mode;
        }
    }
    if (!keysJson->is_array()) return fail("curve: \"keys\" is not a list");
    std::vector<Keyframe> keys;
    keys.reserve(keysJson->size());
    for (const auto& kj : *keysJson) {
        Keyframe k;
        if (kj.is_array()) {
            // The size tests come first so that no missing element is indexed. Slopes left out
            // keep the Keyframe defaults.
            if (kj.size() < 2 || kj.size() > 4 || !ReadFloat(kj[0], k.time) || !ReadFloat(kj[1], k.value) ||
                (kj.size() > 2 && !ReadSlope(kj[2], k.inSlope)) ||
                (kj.size() > 3 && !ReadSlope(kj[3], k.outSlope)))
                return fail("curve: a key must be [time, value, in, out] numbers");
        } else if (kj.is_object()) {
            auto t = kj.find("time");
            auto v = kj.find("value");
            if (t == kj.end() || v == kj.end() || !ReadFloat(*t, k.time) || !ReadFloat(*v, k.value))
                return fail("curve: a key needs numeric \"time\" and \"value\"");
            auto in = kj.find("in");
            auto out = kj.find("out");
            if ((in != kj.end() && !ReadSlope(*in, k.inSlope)) ||
                (out != kj.end() && !ReadSlope(*out, k.outSlope)))
                return fail("curve: bad key slope");
        } else {
            return fail("curve: a key must be a list or an object");
        }
        // The sort and the span arithmetic need finite times; slopes are exempt because infinity
        // marks a step.
        if (!std::isfinite(k.time) || !std::isfinite(k.value))
            return fail("curve: key time and value must be finite");
        keys.push_back(k);
    }
    *this = Curve(std::move(keys));
    // Set after the assignment above, which replaces the whole object, wrap modes included.
    pre_ = pre;
    post_ = post;
    return true;
}

nlohmann::json Curve::ToJson() const {
    nlohmann::json keys = nlohmann::json::array();
    for (const auto& k : keys_)
        keys.push_back({k.time, k.value, WriteSlope(k.inSlope), WriteSlope(k.outSlope)});
    nlohmann::json j = {{"keys", keys}};
    // Clamp is left out because FromJson assumes it for a missing mode.
    if (pre_ != CurveWrap::Clamp) j["pre"] = CurveWrapName(pre_);
    if (post_ != CurveWrap::Clamp) j["post"] = CurveWrapName(post_);
    return j;
}

}  // namespace km
