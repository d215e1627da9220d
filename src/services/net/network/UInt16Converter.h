#pragma once
// A 16-bit unsigned value and its two bytes, as one record: Byte1 is the low byte, Byte2 the
// high one (the little-endian layout of the value), with implicit conversions both ways.

#include <cstdint>

namespace Qel::Network {

struct UInt16Converter {
    uint8_t Byte1 = 0;
    uint8_t Byte2 = 0;

    constexpr UInt16Converter() = default;
    constexpr UInt16Converter(uint16_t value)  // NOLINT(google-explicit-constructor)
        : Byte1(static_cast<uint8_t>(value & 0xFF)), Byte2(static_cast<uint8_t>(value >> 8)) {}
    constexpr operator uint16_t() const {  // NOLINT(google-explicit-constructor)
        return static_cast<uint16_t>(Byte1 | (Byte2 << 8));
    }
};

}  // namespace Qel::Network
