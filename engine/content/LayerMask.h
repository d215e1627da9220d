#pragma once
// LayerMask: a set of the project's 32 layers as bits (bit n = layer n).
// Document form: a list of layer names (["Ground", "Wall"]) or the number itself.

#include <cstdint>

namespace km {

struct LayerMask {
    uint32_t value = 0;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    friend bool operator==(const LayerMask&, const LayerMask&) = default;
};

}  // namespace km
