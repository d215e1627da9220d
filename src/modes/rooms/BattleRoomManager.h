#pragma once
// BattleRoomManager: the room sequence of the actual-combat mode: the rooms in play order, the
// index of the current one (from 0; ChangeRoom is the only step) and the current room's scene
// data (`roomInfo`, read by the monster walkers and the practice view). No battle of this game
// fills the sequence or sets `roomInfo`, so in play the mode is empty: no waves, no targets.
// Reset with the Game layer.
//
//   GetMaxRound()          the current room's largest wave index; 0 outside the list
//   GetTargets(room, wave) that wave's target ids; a new empty list for a room outside the list
//   GetDoorDuring(r, door) the current room's open time for the door in wave r; 0 without one
//   isFinishAllRoom()      the current room is the last (room count == index + 1)
//   MatchPathForEnemy()    called after an actual-combat level's targets load; does nothing
//
// The shared helpers:
//   GetRoomList(n, rooms)  n ids drawn uniformly, with repetition, from the candidates (none
//                          when n <= 0 or there are no candidates)
//   GetRandomValue(map)    draws 1..100 and walks the weights (percentages) by ascending key:
//                          the key at which the running sum first reaches the draw; 0 when the
//                          sum stays below it. PickByDraw is the same walk for a given draw.
//   RandomInsert(main, list, range)
//                          inserts each element of list, in order, at a random position in
//                          [0, range); a position beyond the list's end is taken as its end
//   GetVecterFromStr(text) "x&y&z" of three decimal numbers gives (x, y, z); an empty text, a
//                          wrong count of parts or a part that is not a number gives the zero
//                          vector (the last two with one log line)

#include <cstdint>
#include <string_view>
#include <vector>

#include <google/protobuf/map.h>
#include <google/protobuf/repeated_field.h>
#include <glm/vec3.hpp>

#include "modes/rooms/BattleRoomInfo.h"

class BaseRoomInfo;

class BattleRoomManager {
public:
    using IdList = google::protobuf::RepeatedField<int32_t>;
    using WeightMap = google::protobuf::Map<int32_t, int32_t>;

    static BattleRoomManager& Instance();

    // The current room's scene data; none in play.
    BaseRoomInfo* roomInfo = nullptr;

    int32_t GetMaxRound() const;
    std::vector<int32_t> GetTargets(int32_t roomIndex, int32_t waveIndex) const;
    std::vector<int32_t> GetCurTargets(int32_t round) const { return GetTargets(mCurRoomIndex, round); }
    float GetDoorDuring(int32_t round, int32_t doorID) const;
    // The current room; null when the index is outside the list.
    const BattleRoomInfo* GetCurRoomData() const;
    std::vector<BattleRoomInfo>& roomList() { return mRoomInfoList; }
    int32_t curRoomIndex() const { return mCurRoomIndex; }
    bool isFinishAllRoom() const { return static_cast<int64_t>(mRoomInfoList.size()) == mCurRoomIndex + 1; }
    void ChangeRoom() { ++mCurRoomIndex; }
    void MatchPathForEnemy() {}

    static std::vector<int32_t> GetRoomList(int32_t maxRoomCount, const IdList& rooms);
    static int32_t GetRandomValue(const WeightMap& weights);
    static int32_t PickByDraw(const WeightMap& weights, int32_t draw);
    static void RandomInsert(std::vector<int32_t>& mainList, const std::vector<int32_t>& list,
                             int32_t rangeCount);
    static glm::vec3 GetVecterFromStr(std::string_view info);

private:
    int32_t mCurRoomIndex = 0;
    std::vector<BattleRoomInfo> mRoomInfoList;
};
