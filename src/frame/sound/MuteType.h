#pragma once
// The player's mute flags and their bit operations. The stored setting is a 16-bit value; one
// that is not 0..3 counts as None.

#include <cstdint>

namespace Qel::Sound {

enum class MuteType : int32_t { None = 0, BG = 1, SoundEff = 2, ALL = 3 };

class MuteTypeCls {
public:
    // True when every bit of totest is set in flags (true for totest None).
    static constexpr bool check(MuteType flags, MuteType totest) {
        return (static_cast<int32_t>(flags) & static_cast<int32_t>(totest)) == static_cast<int32_t>(totest);
    }
    static constexpr MuteType set(MuteType flags, MuteType totest) {
        return static_cast<MuteType>(static_cast<int32_t>(flags) | static_cast<int32_t>(totest));
    }
    static constexpr MuteType clear(MuteType flags, MuteType totest) {
        return static_cast<MuteType>(static_cast<int32_t>(flags) & ~static_cast<int32_t>(totest));
    }
    // A stored value as flags: None unless it is 0..3.
    static constexpr MuteType FromStored(int32_t value) {
        return value >= 0 && value <= 3 ? static_cast<MuteType>(value) : MuteType::None;
    }
};

}  // namespace Qel::Sound
