/*
 * Joins two loaded tables by ID to build the carousel's level lists, and answers game type lookups
 * straight from the tables, so GetGameType does not depend on InitChallengeData having run.
 */
#include "menu/carousel/ChallengeManager.h"

#include <string>

#include "data/TableData.h"
#include "data/tables/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Resettable.h"

ChallengeManager& ChallengeManager::instance() {
    static km::Resettable<ChallengeManager> state("ChallengeManager", km::ResetLayer::Game);
    return *state;
}

void ChallengeManager::InitChallengeData() {
    commonChallengeData.clear();
    practiceChallengeData.clear();
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    // The maps are already cleared here, so without tables both stay empty and the carousel counts
    // 0 levels.
    if (!tables) return;
    for (const corvane::ChallengeDataDefine& row : tables->ChallengeData) {
        const corvane::LevelDefine* level = tables->GetLevelByID(row.ID);
        if (!level) {
            km::Log::Error("ChallengeManager: no Level row for challenge " + std::to_string(row.ID));
            continue;
        }
        (level->gameType == 0 ? commonChallengeData : practiceChallengeData)[row.ID] = row;
    }
}

int32_t ChallengeManager::GetGameType(int32_t level) const {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::LevelDefine* row = tables ? tables->GetLevelByID(level) : nullptr;
    // 0 is also the ordinary game type, so a caller cannot tell a missing row from an ordinary
    // level.
    return row ? row->gameType : 0;
}
