#pragma once
// RoundTarget: the codec of a level's round-target text (the Level row's roundTargetIds): which
// targets appear in which round.
//
// Text: rounds separated by "|" (the first part is round 0), the target ids of a round separated
// by "&", each a decimal integer (an optional '-' and digits): "101&102|103|104&105&106" has
// rounds 0 to 2 with 2, 1 and 3 targets. An empty part is a round without targets ("7||8" gives
// [7], [], [8]). A piece of a non-empty round that is not a decimal integer, the empty piece of
// "1&&2" among them, is left out with one error line naming it and the round.
//
// Round map: round index -> target ids in text order, enumerated by round.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class RoundTarget {
public:
    using RoundDict = std::map<int32_t, std::vector<int32_t>>;

    // The round map of the text; empty for an empty text.
    static RoundDict GetRoundTargetDict(std::string_view str);
    // The index of the last round: the number of "|" (0 for an empty text or one round).
    static int32_t GetMaxRound(std::string_view str);
    // The first round, in round order, whose list holds the id; 0 when none does (the same answer
    // as round 0).
    static int32_t GetRoundByTargetID(int32_t targetID, const RoundDict& roundDict);
    // The text of a map: each round's ids joined by "&", rounds joined by "|"; the rounds of the
    // result are numbered by position, not by key.
    static std::string GetTargetDictStr(const RoundDict& roundDict);
};
