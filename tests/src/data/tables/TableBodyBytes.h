#pragma once
// What the table reader tests write bodies with: the tables they use and raw int32 values.

#include <cstdint>
#include <cstring>
#include <vector>

#include "data/TableDefines.h"

namespace km::test {

inline constexpr int kLevel = corvane::LevelDefine::kTableIndex;
inline constexpr int kSound = corvane::SoundDefine::kTableIndex;
inline constexpr int kWeapon = corvane::WeaponDefine::kTableIndex;

// Appends `v` as the file has it (four bytes, little-endian): for bodies the writer would not write.
inline void Append(std::vector<uint8_t>& bytes, int32_t v) {
    uint8_t raw[4];
    std::memcpy(raw, &v, 4);
    bytes.insert(bytes.end(), raw, raw + 4);
}

}  // namespace km::test
