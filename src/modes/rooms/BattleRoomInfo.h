#pragma once
// BattleRoomInfo: one room of the actual-combat room sequence: the target ids of each wave and,
// per wave, how many seconds each door stays open (keyed by the door's instance id).
//
//   GetTargets(wave)          the wave's ids; a new empty list for a wave the room lacks
//   GetDoorDuring(wave, door) the door's open time in that wave; 0 when either key is missing
//   GetMaxRound()             the largest wave index present; 0 for a room without waves

#include <cstdint>
#include <map>
#include <vector>

class BattleRoomInfo {
public:
    std::map<int32_t, std::vector<int32_t>> mAllWaveEnemys;
    std::map<int32_t, std::map<int32_t, float>> mAllWaveDoorTimes;

    std::vector<int32_t> GetTargets(int32_t waveIndex) const;
    float GetDoorDuring(int32_t round, int32_t doorID) const;
    const std::map<int32_t, std::vector<int32_t>>& GetAllWaveEnemys() const { return mAllWaveEnemys; }
    int32_t GetMaxRound() const;
};
