#pragma once
// The game's random source: one seedable generator with the game's semantics.
//
// - Range(int min, int max) draws uniformly from [min, max): the upper bound is excluded;
//   min >= max returns min.
// - Range(float min, float max) draws from [min, max]: both ends can come out.
// - Value() is in [0, 1], both ends included.
//
// The sequence for a seed is the same on every machine and standard library: the generator is
// xoshiro256** seeded through splitmix64, integers come from exact unbiased reduction and floats
// from a whole number of 2^-24 steps; geometric draws use rejection sampling and a square root
// only (no trigonometry, whose last bits differ between math libraries). Float results assume
// IEEE single/double arithmetic without fused multiply-add contraction (x86-64 SSE2).
//
// `Random::Global()` is the process-wide instance the game draws from; the service registry's
// reset reseeds it with kDefaultSeed. Not thread-safe: draw from the main thread, or give a worker
// its own instance.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace km {

class Random {
public:
    static constexpr uint64_t kDefaultSeed = 1;

    explicit Random(uint64_t seed = kDefaultSeed) { Seed(seed); }

    // Restarts the sequence for `seed`.
    void Seed(uint64_t seed);

    // Uniform integer in [min, maxExclusive); min when min >= maxExclusive.
    int Range(int min, int maxExclusive);
    // Uniform float in [min, max], both ends included (also with min > max: between the two).
    float Range(float min, float max);
    // Uniform float in [0, 1], both ends included (a multiple of 2^-24).
    float Value();
    // Uniform point in the disc of radius 1 (boundary included).
    glm::vec2 InsideUnitCircle();
    // Uniform point in the ball of radius 1 (boundary included).
    glm::vec3 InsideUnitSphere();
    // Uniform direction of length 1.
    glm::vec3 OnUnitSphere();
    // Uniformly distributed rotation (unit quaternion).
    glm::quat RotationUniform();

    // Raw 64 random bits (the generator's next output).
    uint64_t NextU64();
    // Uniform integer in [0, bound); 0 when bound is 0.
    uint64_t Below(uint64_t bound);

    // The process-wide instance; registers its reset on first use.
    static Random& Global();

private:
    uint64_t s_[4];
};

}  // namespace km
