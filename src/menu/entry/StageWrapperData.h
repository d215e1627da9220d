#pragma once
// StageWrapperData: one entry of a level list: the level's challenge row (or none) and, for an
// entry without a row, the stage it stands for and its position in the level order.

#include <cstdint>

namespace corvane {
struct ChallengeDataDefine;
}

struct StageWrapperData {
    const corvane::ChallengeDataDefine* challengeData = nullptr;
    int32_t stageID = 0;
    int32_t stageInsertIndex = 0;
};
