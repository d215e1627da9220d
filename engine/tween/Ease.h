#pragma once
// Easing curves: pure functions of the progress t (0 at the start, 1 at the end) giving the
// fraction of the way from the start value to the end value. Every curve gives exactly 0 at
// t = 0 and exactly 1 at t = 1; the back curves overshoot in between. t is not clamped: callers
// that pass t outside [0, 1] get the closed form's value there (ease-out-circ is NaN for t > 2).
//
//   quad  t^2         cubic  t^3         quart  t^4         quint  t^5
//   sine  1 - cos(t*pi/2)                expo  2^(10(t-1))  circ   1 - sqrt(1 - t^2)
//   back  t^2 * ((s+1) t - s), s = 1.70158
// "In" is the curve itself, "Out" is 1 - In(1 - t), "InOut" runs In over the first half and Out
// over the second (each scaled to half the way).
//
// The tween library's default is Ease::Linear.

#include <cstdint>
#include <string_view>

namespace km {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    Count
};

using EaseFn = float (*)(float t);

float EaseLinear(float t);
float EaseInQuad(float t);
float EaseOutQuad(float t);
float EaseInOutQuad(float t);
float EaseInCubic(float t);
float EaseOutCubic(float t);
float EaseInOutCubic(float t);
float EaseInQuart(float t);
float EaseOutQuart(float t);
float EaseInOutQuart(float t);
float EaseInQuint(float t);
float EaseOutQuint(float t);
float EaseInOutQuint(float t);
float EaseInSine(float t);
float EaseOutSine(float t);
float EaseInOutSine(float t);
float EaseInExpo(float t);
float EaseOutExpo(float t);
float EaseInOutExpo(float t);
float EaseInCirc(float t);
float EaseOutCirc(float t);
float EaseInOutCirc(float t);
float EaseInBack(float t);
float EaseOutBack(float t);
float EaseInOutBack(float t);

// The function of a curve (Linear for an out-of-range value).
EaseFn EaseFunction(Ease ease);
inline float Evaluate(Ease ease, float t) {
    return EaseFunction(ease)(t);
}
// start + (end - start) * curve(t), t not clamped.
inline float EaseValue(Ease ease, float start, float end, float t) {
    return start + (end - start) * Evaluate(ease, t);
}
// Name as written in data and scripts ("Linear", "OutCubic", ...), and back; unknown -> false.
std::string_view EaseName(Ease ease);
bool ParseEase(std::string_view name, Ease& out);

}  // namespace km
