#pragma once
// RandomGenerator: a small list of pre-drawn random values in [0, 1) from the process-wide
// xorshift generator (km::XorShift::Global), read in turn or by position. A level load draws
// five and picks from them; the wind draws from it too.
//
// - Init(count) draws `count` fresh values (the read position stays where it was).
// - GetValue() reads the value at the read position, then moves it on by one, wrapping after
//   the last value; GetRange(min, max) scales that value.
// - GetRange(index, min, max) scales the value at position `index` modulo the count (a negative
//   index counts back from the end) and leaves the read position alone.
// With no values (after Clear, or Init with 0 or less) GetValue and GetRange(index, ...) return
// 0 with one error line; nothing ever reads outside the list. A read position left past the end
// by a smaller Init reads modulo the count.

#include <cstdint>
#include <vector>

#include "engine/core/XorShift.h"

class RandomGenerator {
public:
    std::vector<float> m_listValues;
    // Read position of GetValue.
    int32_t m_index = 0;
    // Number of values the last Init drew.
    int32_t m_count = 0;
    km::XorShift* random = &km::XorShift::Global();

    void Init(int32_t count);
    // Empties the list and moves the read position to 0 (the count stays).
    void Clear();
    float GetValue();
    // floor(GetValue() * (max - min) + min).
    int32_t GetRange(int32_t min, int32_t max);
    // (max - min) * GetValue() + min.
    float GetRange(float min, float max);
    // floor(value at index modulo the count * (max - min) + min).
    int32_t GetRange(int32_t index, int32_t min, int32_t max);
};
