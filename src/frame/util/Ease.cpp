/*
 * Turns elapsed time into a value that moves from an offset to offset plus change along a chosen
 * curve. The free functions hold the bare curves over a progress of 0 to 1 and do no range checks;
 * the Ease methods clamp the progress first and then call them. The in-out and out-in forms, apart
 * from SineInOut, join two of these curves at the midpoint through TwoPart.
 */
#include "frame/util/Ease.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Clamp(float v, float lo, float hi) {
    // 0 / 0 (no time at all over no duration) counts as finished.
    if (std::isnan(v)) return hi;
    return v < lo ? lo : (v > hi ? hi : v);
}

// Each curve as written in the equations: change c at progress t from start b.
float QuadIn(float c, float t, float b) {
    return c * t * t + b;
}
float QuadOut(float c, float t, float b) {
    // With t in 0..1 the factor t - 2 is negative, so the leading minus makes the curve follow the
    // sign of c: t = 0.5 gives 0.75c + b.
    return -c * t * (t - 2.0f) + b;
}
float CubicIn(float c, float t, float b) {
    return c * t * t * t + b;
}
float CubicOut(float c, float t, float b) {
    const float u = t - 1.0f;
    return c * (u * u * u + 1.0f) + b;
}
float QuartIn(float c, float t, float b) {
    return c * t * t * t * t + b;
}
float QuartOut(float c, float t, float b) {
    const float u = t - 1.0f;
    return -c * (u * u * u * u - 1.0f) + b;
}
float QuintIn(float c, float t, float b) {
    return c * t * t * t * t * t + b;
}
float QuintOut(float c, float t, float b) {
    const float u = t - 1.0f;
    return c * (u * u * u * u * u + 1.0f) + b;
}
float SineIn(float c, float t, float b) {
    return -c * std::cos(t * (kPi / 2.0f)) + c + b;
}
float SineOut(float c, float t, float b) {
    return c * std::sin(t * (kPi / 2.0f)) + b;
}
float ExpoIn(float c, float t, float b) {
    return c * std::pow(2.0f, 10.0f * (t - 1.0f)) + b;
}
float ExpoOut(float c, float t, float b) {
    return c * (1.0f - std::pow(2.0f, -10.0f * t)) + b;
}
float CircIn(float c, float t, float b) {
    // The root needs t no greater than 1, which the clamping in the callers ensures.
    return -c * (std::sqrt(1.0f - t * t) - 1.0f) + b;
}
float CircOut(float c, float t, float b) {
    const float u = t - 1.0f;
    return c * std::sqrt(1.0f - u * u) + b;
}

using Curve = float (*)(float, float, float);

// Runs first over progress 0..1 and second over 1..2, each with half the change; second starts
// from b + h so that the halves meet. For QuadInOut with c = 10, elapsed 1.5, d = 2 and b = 0, p
// is 1.5 and h is 5, so QuadOut(5, 0.5, 5) gives 8.75.
float TwoPart(Curve first, Curve second, float c, float elapsed, float d, float b) {
    const float p = Ease::CalcProgressInHalf(elapsed, d);
    const float h = c / 2.0f;
    if (p < 1.0f) return first(h, p, b);
    return second(h, p - 1.0f, b + h);
}

}  // namespace

float Ease::CalcProgress(float elapsed, float delay) {
    // A positive time over a zero duration divides to infinity and clamps to 1.
    return Clamp(elapsed / delay, 0.0f, 1.0f);
}
float Ease::CalcProgressInHalf(float elapsed, float delay) {
    return Clamp(elapsed / (delay * 0.5f), 0.0f, 2.0f);
}

float Ease::Linear(float c, float e, float d, float b) {
    return c * CalcProgress(e, d) + b;
}
float Ease::Swing(float c, float e, float d, float b) {
    return QuadOut(c, e, d, b);
}

// The leading :: picks the three-argument curve above; a plain name would find the Ease member of
// the same name.
#define KM_EASE_SIMPLE(name)                               \
    float Ease::name(float c, float e, float d, float b) { \
        return ::name(c, CalcProgress(e, d), b);           \
    }
KM_EASE_SIMPLE(QuadIn)
KM_EASE_SIMPLE(QuadOut)
KM_EASE_SIMPLE(CubicIn)
KM_EASE_SIMPLE(CubicOut)
KM_EASE_SIMPLE(QuartIn)
KM_EASE_SIMPLE(QuartOut)
KM_EASE_SIMPLE(QuintIn)
KM_EASE_SIMPLE(QuintOut)
KM_EASE_SIMPLE(SineIn)
KM_EASE_SIMPLE(SineOut)
KM_EASE_SIMPLE(ExpoIn)
KM_EASE_SIMPLE(ExpoOut)
KM_EASE_SIMPLE(CircIn)
KM_EASE_SIMPLE(CircOut)
#undef KM_EASE_SIMPLE

#define KM_EASE_TWO_PART(family)                                    \
    float Ease::family##InOut(float c, float e, float d, float b) { \
        return TwoPart(::family##In, ::family##Out, c, e, d, b);    \
    }                                                               \
    float Ease::family##OutIn(float c, float e, float d, float b) { \
        return TwoPart(::family##Out, ::family##In, c, e, d, b);    \
    }
KM_EASE_TWO_PART(Quad)
KM_EASE_TWO_PART(Cubic)
KM_EASE_TWO_PART(Quart)
KM_EASE_TWO_PART(Quint)
KM_EASE_TWO_PART(Expo)
KM_EASE_TWO_PART(Circ)
#undef KM_EASE_TWO_PART

float Ease::SineInOut(float c, float e, float d, float b) {
    // A single cosine half-wave covers both halves without TwoPart: at progress 0.5 the cosine is
    // 0 and the result is c / 2 + b.
    return -(c / 2.0f) * (std::cos(kPi * CalcProgress(e, d)) - 1.0f) + b;
}
float Ease::SineOutIn(float c, float e, float d, float b) {
    return TwoPart(::SineOut, ::SineIn, c, e, d, b);
}
