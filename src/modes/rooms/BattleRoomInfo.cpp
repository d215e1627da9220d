/*
 * Lookups use find, so asking for an unknown wave or door never adds an entry to the maps.
 */
#include "modes/rooms/BattleRoomInfo.h"

std::vector<int32_t> BattleRoomInfo::GetTargets(int32_t waveIndex) const {
    const auto it = mAllWaveEnemys.find(waveIndex);
    return it != mAllWaveEnemys.end() ? it->second : std::vector<int32_t>{};
}

float BattleRoomInfo::GetDoorDuring(int32_t round, int32_t doorID) const {
    const auto wave = mAllWaveDoorTimes.find(round);
    if (wave == mAllWaveDoorTimes.end()) return 0.0f;
    const auto door = wave->second.find(doorID);
    return door != wave->second.end() ? door->second : 0.0f;
}

int32_t BattleRoomInfo::GetMaxRound() const {
    // std::map keeps its keys ascending, so the last entry has the largest index. This is not a
    // count: waves 1 and 3 give 3.
    return mAllWaveEnemys.empty() ? 0 : mAllWaveEnemys.rbegin()->first;
}
