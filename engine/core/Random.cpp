/*
 * Every draw comes down to NextU64, which steps the state words that Seed expands from one number.
 * Below turns raw words into unbiased integers, Value and both Range overloads build on it, and
 * the geometric draws reject points until one fits. Since rejection makes the raw draws per call
 * vary, a seed repeats its results only for the same calls in the same order.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Resettable.h"

namespace km {
namespace {

uint64_t SplitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
    // k must be 1 to 63: at 0 the right shift would be by 64, which is undefined.
    return (x << k) | (x >> (64 - k));
}

constexpr uint64_t kUnitSteps = uint64_t{1} << 24;  // Value() = k / 2^24, k in [0, 2^24]

}  // namespace

void Random::Seed(uint64_t seed) {
    // The expansion spreads even a seed of 0 into non-zero words; xoshiro could never leave an
    // all-zero state.
    uint64_t sm = seed;
    for (auto& s : s_)
        s = SplitMix64(sm);
}

uint64_t Random::NextU64() {
    // xoshiro256** 1.0
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

uint64_t Random::Below(uint64_t bound) {
    if (bound == 0) return 0;
    // Reject the top partial block of 2^64 so every residue is equally likely.
    const uint64_t threshold = (0 - bound) % bound;  // 2^64 mod bound
    for (;;) {
        uint64_t r = NextU64();
        // The accepted values number an exact multiple of bound. For bound 3 the threshold is 1,
        // so only r = 0 is redrawn.
        if (r >= threshold) return r % bound;
    }
}

int Random::Range(int min, int maxExclusive) {
    if (min >= maxExclusive) return min;
    // Widened to 64 bits because the span from the lowest to the highest int does not fit in an
    // int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(Below(span)));
}

float Random::Value() {
    // The + 1 makes exactly 1.0 reachable as well as 0. A float holds every integer up to 2^24
    // exactly, so no step is rounded.
    return static_cast<float>(Below(kUnitSteps + 1)) / static_cast<float>(kUnitSteps);
}

float Random::Range(float min, float max) {
    double t = Value();
    // Computed in double so max - min cannot overflow for extreme floats. A reversed range works
    // too, as the clamp sorts its bounds.
    double r = static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * t;
    float f = static_cast<float>(r);
    return std::clamp(f, std::min(min, max), std::max(min, max));
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // About 79% of the square's points lie in the circle, so the loop rarely runs long.
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        glm::vec3 p = InsideUnitSphere();
        float sq = p.x * p.x + p.y * p.y + p.z * p.z;
        if (sq < 1e-8f) continue;  // too short to give a clean direction
        return p / std::sqrt(sq);
    }
}

glm::quat Random::RotationUniform() {
    // A uniform point of the 4-ball, pushed onto the 3-sphere, is a uniform rotation.
    for (;;) {
        float w = Range(-1.0f, 1.0f), x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f), z = Range(-1.0f, 1.0f);
        float sq = w * w + x * x + y * y + z * z;
        // Roughly 31% of candidates pass; those near zero are dropped because dividing by their
        // length would magnify the grid of Value.
        if (sq > 1.0f || sq < 1e-8f) continue;
        float len = std::sqrt(sq);
        return glm::quat(w / len, x / len, y / len, z / len);
    }
}

// Callers share one sequence, so an extra draw anywhere shifts what the others get next.
Random& Random::Global() {
    static Resettable<Random> instance("km.core.random", ResetLayer::Core);
    return *instance;
}

}  // namespace km
