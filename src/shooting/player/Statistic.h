#pragma once
// Statistic: the shot history of one match, every shot record in firing order, with a match-wide
// multi-target flag and a run counter of single-target shots that scored 10 or more.
//
// addRound(sd): appends sd; a record without a hit list changes nothing more. Once multiTarget
// is true it stays true for the match and x10Combo keeps its value. Otherwise multiTarget = (more
// than one hit); when it did not become true, a single hit scoring 10 or more adds 1 to
// x10Combo and any other single hit, or none, sets it to 0. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "shooting/record/ShootData.h"

class Statistic {
public:
    bool multiTarget = false;
    std::vector<std::shared_ptr<ShootData>> roundShootResult;
    int32_t x10Combo = 0;

    void addRound(std::shared_ptr<ShootData> sd);
    // The last record; none before the first shot.
    std::shared_ptr<ShootData> getCurRound() const {
        return roundShootResult.empty() ? nullptr : roundShootResult.back();
    }
    // Every record of that round, in firing order.
    std::vector<std::shared_ptr<ShootData>> GetShootDataList(int32_t round) const;
};
