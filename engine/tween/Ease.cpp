/*
 * Computes easing curves that map progress t from 0 to 1 onto an eased value, starting at 0 and
 * ending at 1. Each curve is a pure function that does not clamp t. The kEases table ties the
 * functions and their names to the Ease values, and EaseFunction, EaseName and ParseEase all work
 * from it.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

namespace km {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

struct EaseEntry {
    EaseFn fn;
    std::string_view name;
};

// Rows are found by the Ease value, so their order must match the enum. A missing row would still
// compile and leave a null function and an empty name at the end.
constexpr std::array<EaseEntry, static_cast<size_t>(Ease::Count)> kEases = {{
    {EaseLinear, "Linear"},         {EaseInQuad, "InQuad"},   {EaseOutQuad, "OutQuad"},
    {EaseInOutQuad, "InOutQuad"},   {EaseInCubic, "InCubic"}, {EaseOutCubic, "OutCubic"},
    {EaseInOutCubic, "InOutCubic"}, {EaseInQuart, "InQuart"}, {EaseOutQuart, "OutQuart"},
    {EaseInOutQuart, "InOutQuart"}, {EaseInQuint, "InQuint"}, {EaseOutQuint, "OutQuint"},
    {EaseInOutQuint, "InOutQuint"}, {EaseInSine, "InSine"},   {EaseOutSine, "OutSine"},
    {EaseInOutSine, "InOutSine"},   {EaseInExpo, "InExpo"},   {EaseOutExpo, "OutExpo"},
    {EaseInOutExpo, "InOutExpo"},   {EaseInCirc, "InCirc"},   {EaseOutCirc, "OutCirc"},
    {EaseInOutCirc, "InOutCirc"},   {EaseInBack, "InBack"},   {EaseOutBack, "OutBack"},
    {EaseInOutBack, "InOutBack"},
}};

}  // namespace

float EaseLinear(float t) {
    return t;
}

float EaseInQuad(float t) {
    return t * t;
}
// Same as 1 - (1 - t)^2, the mirror of EaseInQuad: t = 0.25 gives 0.4375.
float EaseOutQuad(float t) {
    return t * (2.0f - t);
}
// Two half-size curves that meet at t = 0.5, where both formulas give 0.5.
float EaseInOutQuad(float t) {
    if (t < 0.5f) return 2.0f * t * t;
    float u = 1.0f - t;
    return 1.0f - 2.0f * u * u;
}

float EaseInCubic(float t) {
    return t * t * t;
}
float EaseOutCubic(float t) {
    float u = t - 1.0f;
    return u * u * u + 1.0f;
}
float EaseInOutCubic(float t) {
    if (t < 0.5f) return 4.0f * t * t * t;
    // u runs from -1 to 0 over the second half; t = 0.75 gives u = -0.5 and a result of 0.9375.
    float u = 2.0f * t - 2.0f;
    return 0.5f * u * u * u + 1.0f;
}

float EaseInQuart(float t) {
    return t * t * t * t;
}
float EaseOutQuart(float t) {
    float u = t - 1.0f;
    // An even power loses the sign of u, so it is subtracted from 1; the cubic and quintic
    // versions keep the sign and add.
    return 1.0f - u * u * u * u;
}
float EaseInOutQuart(float t) {
    if (t < 0.5f) return 8.0f * t * t * t * t;
    float u = t - 1.0f;
    return 1.0f - 8.0f * u * u * u * u;
}

float EaseInQuint(float t) {
    return t * t * t * t * t;
}
float EaseOutQuint(float t) {
    float u = t - 1.0f;
    return u * u * u * u * u + 1.0f;
}
float EaseInOutQuint(float t) {
    if (t < 0.5f) return 16.0f * t * t * t * t * t;
    float u = 2.0f * t - 2.0f;
    return 0.5f * u * u * u * u * u + 1.0f;
}

float EaseInSine(float t) {
    // Returned exactly, because the cosine of a rounded half pi is not quite 0.
    if (t == 1.0f) return 1.0f;
    return 1.0f - std::cos(t * kPi * 0.5f);
}
float EaseOutSine(float t) {
    if (t == 1.0f) return 1.0f;
    return std::sin(t * kPi * 0.5f);
}
float EaseInOutSine(float t) {
    if (t == 1.0f) return 1.0f;
    return -0.5f * (std::cos(kPi * t) - 1.0f);
}

float EaseInExpo(float t) {
    // The formula gives 2^-10, about 0.001, at t = 0, so the start is pinned. At t = 1 it already
    // gives 1.
    if (t == 0.0f) return 0.0f;
    return std::exp2(10.0f * (t - 1.0f));
}
float EaseOutExpo(float t) {
    if (t == 1.0f) return 1.0f;
    return 1.0f - std::exp2(-10.0f * t);
}
float EaseInOutExpo(float t) {
    // Both ends would miss by about 0.0005 without this.
    if (t == 0.0f || t == 1.0f) return t;
    if (t < 0.5f) return 0.5f * std::exp2(20.0f * t - 10.0f);
    return 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
}

// Needs t within -1..1; beyond that the root's argument is negative and the result is NaN.
float EaseInCirc(float t) {
    return 1.0f - std::sqrt(1.0f - t * t);
}
float EaseOutCirc(float t) {
    float u = t - 1.0f;
    return std::sqrt(1.0f - u * u);
}
float EaseInOutCirc(float t) {
    if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
    float u = 2.0f * t - 2.0f;
    return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
}

// Dips below 0 before rising: t = 0.5 gives about -0.088, so users of the value must accept
// results outside 0..1.
float EaseInBack(float t) {
    if (t == 1.0f) return 1.0f;
    return t * t * ((kBack + 1.0f) * t - kBack);
}
// Overshoots instead, reaching about 1.088 at t = 0.5 before settling at 1.
float EaseOutBack(float t) {
    if (t == 0.0f) return 0.0f;
    float u = t - 1.0f;
    return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
}
// Dips under 0 in the first half and passes 1 in the second, using the larger kBackInOut because
// each half is scaled by 0.5.
float EaseInOutBack(float t) {
    if (t < 0.5f) {
        float u = 2.0f * t;
        return 0.5f * (u * u * ((kBackInOut + 1.0f) * u - kBackInOut));
    }
    float u = 2.0f * t - 2.0f;
    return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
}

// Count and anything beyond it fall back to linear, so the index never leaves the table.
EaseFn EaseFunction(Ease ease) {
    auto i = static_cast<size_t>(ease);
    return i < kEases.size() ? kEases[i].fn : EaseLinear;
}

std::string_view EaseName(Ease ease) {
    auto i = static_cast<size_t>(ease);
    return i < kEases.size() ? kEases[i].name : std::string_view("Linear");
}

// The match is exact, including case, and names carry no "Ease" prefix: "InQuad" parses, "inquad"
// does not. On failure `out` keeps its value.
bool ParseEase(std::string_view name, Ease& out) {
    for (size_t i = 0; i < kEases.size(); ++i) {
        if (kEases[i].name == name) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

}  // namespace km
