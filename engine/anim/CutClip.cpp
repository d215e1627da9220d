/*
 * Builds a new clip from a stretch of another by rebuilding its curves and copying its events, all
 * moved so the stretch starts at 0. CutClip turns frames into clamped seconds and runs CutCurve on
 * each curve; CutCurve keeps the keys strictly inside and asks KeyAt for a matching key where an
 * end falls between keys. The source is not changed.
 */
#include "engine/anim/CutClip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/ClipPlayer.h"

namespace km {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// The curve's key at time `t`, with its value and slopes there (inside the key range).
Keyframe KeyAt(const std::vector<Keyframe>& keys, float t) {
    // Finds the first key later than t. The caller passes a t strictly between the first and last
    // key times, so both it - 1 and it exist.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float tt, const Keyframe& k) { return tt < k.time; });
    const Keyframe& a = *(it - 1);
    if (a.time == t) return Keyframe{0.0f, a.value, a.inSlope, a.outSlope};
    const Keyframe& b = *it;
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return Keyframe{0.0f, b.value, b.inSlope, b.outSlope};
    // An infinite slope marks a stepped segment: the earlier value holds, and infinite slopes keep
    // the new segment stepped.
    if (std::isinf(a.outSlope) || std::isinf(b.inSlope)) return Keyframe{0.0f, a.value, kInf, kInf};
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float m0 = dt * a.outSlope;
    const float m1 = dt * b.inSlope;
    const float value = (2.0f * s3 - 3.0f * s2 + 1.0f) * a.value + (s3 - 2.0f * s2 + s) * m0 +
                        (-2.0f * s3 + 3.0f * s2) * b.value + (s3 - s2) * m1;
    // Derivative of the cubic over s, divided by dt to give a slope per second. Flat keys (0, 0)
    // and (2, 4) at t = 1 give s = 0.5, value 2, dds 6 and slope 3.
    const float dds = (6.0f * s2 - 6.0f * s) * a.value + (3.0f * s2 - 4.0f * s + 1.0f) * m0 +
                      (-6.0f * s2 + 6.0f * s) * b.value + (3.0f * s2 - 2.0f * s) * m1;
    const float slope = dds / dt;
    return Keyframe{0.0f, value, slope, slope};
}

}  // namespace

Curve CutCurve(const Curve& curve, float from, float to) {
    const std::vector<Keyframe>& keys = curve.Keys();
    std::vector<Keyframe> out;
    const bool inside = keys.size() >= 2;
    auto boundary = [&](float t) {
        if (inside && t > keys.front().time && t < keys.back().time) {
            Keyframe k = KeyAt(keys, t);
            k.time = t - from;
            return k;
        }
        return Keyframe{t - from, curve.Evaluate(t), 0.0f, 0.0f};
    };
    out.push_back(boundary(from));
    for (size_t i = 0; i < keys.size(); ++i) {
        const Keyframe& k = keys[i];
        // Keys on the ends are skipped because the boundary keys stand for them; keeping both
        // would put two keys at one time.
        if (k.time <= from || k.time >= to) continue;
        Keyframe shifted{k.time - from, k.value, k.inSlope, k.outSlope};
        // Before the first key and after the last the curve holds: flat into and out of them.
        if (i == 0) shifted.inSlope = 0.0f;
        if (i + 1 == keys.size()) shifted.outSlope = 0.0f;
        out.push_back(shifted);
    }
    if (to > from) out.push_back(boundary(to));
    // A key that the range starts or ends on keeps its own slopes on the side inside the range.
    if (inside) {
        for (const Keyframe& k : keys) {
            // On the curve's first or last key, boundary() gave flat slopes; the key's real slope
            // is put back on the inner side.
            if (k.time == from) out.front().outSlope = k.outSlope;
            if (k.time == to && to > from) out.back().inSlope = k.inSlope;
        }
    }
    return Curve(std::move(out));
}

ClipRef CutClip(const AnimationClip& source, int firstFrame, int lastFrame, std::string name) {
    if (lastFrame < firstFrame) std::swap(firstFrame, lastFrame);
    const float fps = source.FrameRate();
    const float length = source.Length();
    // At 30 frames per second, frames 0 to 63 give 0 to 2.1 s, or 0 to 1.5 s when the clip is 1.5
    // s long.
    const float from = std::clamp(static_cast<float>(firstFrame) / fps, 0.0f, length);
    const float to = std::clamp(static_cast<float>(lastFrame) / fps, 0.0f, length);
    auto cut = std::make_shared<AnimationClip>(std::move(name), to - from, source.Wrap());
    cut->SetFrameRate(fps);
    for (const ClipCurve& c : source.Curves()) {
        ClipCurve part = c;
        part.curve = CutCurve(c.curve, from, to);
        cut->AddCurve(std::move(part));
    }
    for (const AnimationEvent& e : source.Events())
        if (e.time >= from && e.time <= to) cut->AddEvent(AnimationEvent{e.time - from, e.function, e.arg});
    return cut;
}

AnimationState* AddCutClip(ClipPlayer& player, const ClipRef& source, std::string_view name, int firstFrame,
                           int lastFrame) {
    if (!source) return nullptr;
    return player.AddClip(CutClip(*source, firstFrame, lastFrame, std::string(name)), name);
}

}  // namespace km
