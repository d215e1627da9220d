/*
 * Answers room queries by checking the room index against the list and passing the question on to
 * that room's BattleRoomInfo. GetCurRoomData is the common check for the current room, so its null
 * result becomes 0 in the callers here. The static helpers use none of the room state: they draw
 * ids, pick by weight, mix lists and parse vectors from their arguments alone.
 */
#include "modes/rooms/BattleRoomManager.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resettable.h"

BattleRoomManager& BattleRoomManager::Instance() {
    static km::Resettable<BattleRoomManager> instance("BattleRoomManager", km::ResetLayer::Game);
    return *instance;
}

const BattleRoomInfo* BattleRoomManager::GetCurRoomData() const {
    // ChangeRoom increments the index without a limit, so an index past the end is an expected
    // state here. The size is cast to a signed type to keep the comparison signed.
    if (mCurRoomIndex < 0 || mCurRoomIndex >= static_cast<int64_t>(mRoomInfoList.size())) return nullptr;
    return &mRoomInfoList[static_cast<size_t>(mCurRoomIndex)];
}

int32_t BattleRoomManager::GetMaxRound() const {
    const BattleRoomInfo* room = GetCurRoomData();
    return room ? room->GetMaxRound() : 0;
}

std::vector<int32_t> BattleRoomManager::GetTargets(int32_t roomIndex, int32_t waveIndex) const {
    if (roomIndex < 0 || roomIndex >= static_cast<int64_t>(mRoomInfoList.size())) return {};
    return mRoomInfoList[static_cast<size_t>(roomIndex)].GetTargets(waveIndex);
}

float BattleRoomManager::GetDoorDuring(int32_t round, int32_t doorID) const {
    const BattleRoomInfo* room = GetCurRoomData();
    return room ? room->GetDoorDuring(round, doorID) : 0.0f;
}

std::vector<int32_t> BattleRoomManager::GetRoomList(int32_t maxRoomCount, const IdList& rooms) {
    std::vector<int32_t> out;
    if (maxRoomCount <= 0 || rooms.empty()) return out;
    out.reserve(static_cast<size_t>(maxRoomCount));
    for (int32_t i = 0; i < maxRoomCount; ++i)
        out.push_back(rooms[km::Random::Global().Range(0, rooms.size())]);
    return out;
}

int32_t BattleRoomManager::GetRandomValue(const WeightMap& weights) {
    return PickByDraw(weights, km::Random::Global().Range(1, 101));
}

int32_t BattleRoomManager::PickByDraw(const WeightMap& weights, int32_t draw) {
    // The protobuf map has no stable order of its own: walk it by key.
    std::vector<std::pair<int32_t, int32_t>> entries(weights.begin(), weights.end());
    // Keys are unique in the map, so the pair sort is decided by key alone and a given draw gives
    // the same result on each run.
    std::sort(entries.begin(), entries.end());
    int64_t sum = 0;
    for (const auto& [key, weight] : entries) {
        sum += weight;
        // With weights {1: 30, 2: 50}, draw 30 gives key 1, draw 31 gives key 2, and draw 81
        // passes the total of 80 and falls through to 0.
        if (sum >= draw) return key;
    }
    return 0;
}

void BattleRoomManager::RandomInsert(std::vector<int32_t>& mainList, const std::vector<int32_t>& list,
                                     int32_t rangeCount) {
    for (int32_t value : list) {
        const int32_t at = km::Random::Global().Range(0, rangeCount);
        // Negative values are raised to 0 before the cast, which would otherwise turn them into
        // huge positions. The size is read again for each element because mainList grows with each
        // insert.
        const size_t pos = std::min(static_cast<size_t>(std::max(at, 0)), mainList.size());
        mainList.insert(mainList.begin() + static_cast<std::ptrdiff_t>(pos), value);
    }
}

glm::vec3 BattleRoomManager::GetVecterFromStr(std::string_view info) {
    if (info.empty()) return glm::vec3(0.0f);
    float parts[3] = {0.0f, 0.0f, 0.0f};
    size_t count = 0;
    size_t start = 0;
    while (true) {
        const size_t end = info.find('&', start);
        const std::string_view part = info.substr(start, end == std::string_view::npos ? end : end - start);
        // Parts after the third are counted but not parsed, so "1&2&3&4" is reported as 4 parts.
        if (count < 3) {
            const char* first = part.data();
            const char* last = first + part.size();
            // std::from_chars does not accept a leading plus sign, so it is skipped by hand.
            if (first != last && *first == '+') ++first;
            const auto [ptr, ec] = std::from_chars(first, last, parts[count]);
            // The whole part must be consumed: "1.5x" stops before its end and is rejected, as is
            // the empty last part of "1&2&".
            if (ec != std::errc() || ptr != last || first == last) {
                km::Log::Errorf("GetVecterFromStr: not a number: \"{}\" in \"{}\"", std::string(part),
                                std::string(info));
                return glm::vec3(0.0f);
            }
        }
        ++count;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (count != 3) {
        km::Log::Errorf("GetVecterFromStr: {} parts in \"{}\", not 3", count, std::string(info));
        return glm::vec3(0.0f);
    }
    return {parts[0], parts[1], parts[2]};
}
