#pragma once
// XorShift: the process-wide uniform generator of floats in [0, 1), a second random source
// beside km::Random for the game code that draws from it (pre-drawn value lists, the wind).
//
// - Value() is in [0, 1): 0 can come out, 1 never; a whole number of 2^-24 steps.
// - The generator is xorshift64* seeded through splitmix64, so every seed (0 included) gives a
//   non-zero state and the sequence for a seed is the same on every machine.
//
// `XorShift::Global()` is the process-wide instance; the service registry's reset (core layer)
// reseeds it with kDefaultSeed, and the runner's --seed seeds it together with Random::Global().
// Not thread-safe: draw from the main thread.

#include <cstdint>

namespace km {

class XorShift {
public:
    static constexpr uint64_t kDefaultSeed = 1;

    explicit XorShift(uint64_t seed = kDefaultSeed) { Seed(seed); }

    // Restarts the sequence for `seed`.
    void Seed(uint64_t seed);
    // Uniform float in [0, 1).
    float Value();
    // Raw 64 random bits (the generator's next output).
    uint64_t NextU64();

    // The process-wide instance.
    static XorShift& Global();

private:
    uint64_t state_ = 0;
};

}  // namespace km
