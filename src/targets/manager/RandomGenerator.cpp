/*
 * Values are drawn in one batch and then served over and over, so results repeat once the batch is
 * used up, until Init draws again.
 */
#include "targets/manager/RandomGenerator.h"

#include <cmath>

#include "engine/core/Log.h"

void RandomGenerator::Init(int32_t count) {
    m_count = count;
    m_listValues.clear();
    for (int32_t i = 0; i < count; ++i)
        m_listValues.push_back(random->Value());
}

void RandomGenerator::Clear() {
    m_listValues.clear();
    m_index = 0;
}

float RandomGenerator::GetValue() {
    if (m_listValues.empty()) {
        km::Log::Error("RandomGenerator.GetValue: no values drawn, 0 given");
        return 0.0f;
    }
    const int32_t size = static_cast<int32_t>(m_listValues.size());
    const float value = m_listValues[static_cast<size_t>(m_index % size)];
    // The wrap follows the count of the last Init: after a smaller Init(3) a read position of 4
    // reads entry 1, then moves to (4 + 1) % 3 = 2.
    m_index = m_count != 0 ? (m_index + 1) % m_count : m_index + 1;
    return value;
}

int32_t RandomGenerator::GetRange(int32_t min, int32_t max) {
    return static_cast<int32_t>(
        std::floor(GetValue() * static_cast<float>(max - min) + static_cast<float>(min)));
}

float RandomGenerator::GetRange(float min, float max) {
    return (max - min) * GetValue() + min;
}

int32_t RandomGenerator::GetRange(int32_t index, int32_t min, int32_t max) {
    if (m_listValues.empty()) {
        km::Log::Errorf("RandomGenerator.GetRange: no values drawn for position {}, 0 given", index);
        return 0;
    }
    const int32_t size = static_cast<int32_t>(m_listValues.size());
    // The remainder of a negative index is negative, so the size is added: with 5 values, -1
    // becomes 4, the last entry.
    const int32_t at = ((index % size) + size) % size;
    const float value = m_listValues[static_cast<size_t>(at)];
    return static_cast<int32_t>(std::floor(value * static_cast<float>(max - min) + static_cast<float>(min)));
}
