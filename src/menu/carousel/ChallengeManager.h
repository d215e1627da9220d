#pragma once
// ChallengeManager: the ChallengeData rows split by the game type of the Level row of the same
// ID: ordinary levels (game type 0) in commonChallengeData, all others in practiceChallengeData,
// each in ascending ID. Made on first use of instance(); kept for the process (reset with the
// game layer). InitChallengeData clears both and fills them again from the loaded tables; a row
// without a Level row of its ID is left out with one error line. Main thread only.

#include <cstdint>
#include <map>

#include "data/TableDefines.h"

class ChallengeManager {
public:
    static ChallengeManager& instance();

    std::map<int32_t, corvane::ChallengeDataDefine> commonChallengeData;
    std::map<int32_t, corvane::ChallengeDataDefine> practiceChallengeData;

    void InitChallengeData();
    // The Level row's game type (0 when the level has no row).
    int32_t GetGameType(int32_t level) const;
};
