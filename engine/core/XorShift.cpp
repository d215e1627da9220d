#include "engine/core/XorShift.h"

#include "engine/core/Resettable.h"

namespace km {

void XorShift::Seed(uint64_t seed) {
    // One splitmix64 step spreads the seed; the state must not be 0.
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    state_ = z != 0 ? z : 0x9E3779B97F4A7C15ull;
}

uint64_t XorShift::NextU64() {
    uint64_t x = state_;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    state_ = x;
    return x * 0x2545F4914F6CDD1Dull;
}

float XorShift::Value() {
    // The top 24 bits: k / 2^24 with k in [0, 2^24), exact in a float.
    return static_cast<float>(NextU64() >> 40) * (1.0f / 16777216.0f);
}

XorShift& XorShift::Global() {
    static Resettable<XorShift> instance("km.core.xorshift", ResetLayer::Core);
    return *instance;
}

}  // namespace km
