#pragma once
// The flags of a TargetData row's Attrib, and the flag test used on them.
//
// Most places test flags with TargetAttriExt::check; a few compare the whole value (equal to
// ExistAlways 0, ExistByRound 1 or AutoPlay 128) and keep that form, so a row with AutoPlay and
// another flag is not an AutoPlay row there.

#include <cstdint>

enum class TargetAttribs : int32_t {
    // No flag: the target is immortal.
    ExistAlways = 0,
    ExistByRound = 1,
    DeadNextRound = 2,
    IsPenetrative = 4,
    RebornNextRound = 8,
    Limit_Distance_1 = 16,
    Limit_Distance_2 = 32,
    // Both distance bits.
    Limit_Distance_3 = 48,
    ShowRandomOne = 64,
    AutoPlay = 128,
};

class TargetAttriExt {
public:
    // True when every bit set in `test` is also set in `flag`; so a test of 0 (ExistAlways) is
    // always true.
    static constexpr bool check(int32_t flag, int32_t test) { return (flag & test) == test; }
    static constexpr bool check(int32_t flag, TargetAttribs test) {
        return check(flag, static_cast<int32_t>(test));
    }
};
