/*
 * Converts round text to an ordered map and back, and finds the last round index from the text
 * alone, without building the map.
 */
#include "battle/match/RoundTarget.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"

RoundTarget::RoundDict RoundTarget::GetRoundTargetDict(std::string_view str) {
    RoundDict dict;
    if (str.empty()) return dict;
    int32_t round = 0;
    for (std::string_view part : km::SplitText(str, '|')) {
        // Indexing creates the list before the empty check, so a round without targets still uses
        // up its number: in "7||8" the 8 lands in round 2.
        std::vector<int32_t>& ids = dict[round++];
        if (part.empty()) continue;
        for (std::string_view piece : km::SplitText(part, '&')) {
            if (const auto id = km::ParseInt32(piece))
                ids.push_back(*id);
            else
                km::Log::Errorf(
                    "RoundTarget: \"{}\" in round \"{}\" of \"{}\" is not a decimal integer, skipped", piece,
                    part, str);
        }
    }
    return dict;
}

int32_t RoundTarget::GetMaxRound(std::string_view str) {
    return static_cast<int32_t>(std::count(str.begin(), str.end(), '|'));
}

int32_t RoundTarget::GetRoundByTargetID(int32_t targetID, const RoundDict& roundDict) {
    for (const auto& [round, ids] : roundDict)
        if (std::find(ids.begin(), ids.end(), targetID) != ids.end()) return round;
    return 0;
}

std::string RoundTarget::GetTargetDictStr(const RoundDict& roundDict) {
    std::string s;
    bool firstRound = true;
    for (const auto& [round, ids] : roundDict) {
        // Gaps between keys leave no trace: keys 0 and 5 become two neighbouring parts and read
        // back as rounds 0 and 1.
        if (!firstRound) s += '|';
        firstRound = false;
        for (size_t i = 0; i < ids.size(); ++i) {
            if (i > 0) s += '&';
            s += std::to_string(ids[i]);
        }
    }
    return s;
}
