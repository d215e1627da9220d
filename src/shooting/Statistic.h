#pragma once
// Statistic: the shots of one battle, in the order they were fired.

#include <utility>
#include <vector>

#include "shooting/ShootData.h"

class Statistic {
public:
    // Set once any shot of the match hit several targets.
    bool multiTarget = false;

    // Records a shot as the latest.
    void Add(ShootData shot) { shots_.push_back(std::move(shot)); }
    // The last shot, or null before the first.
    ShootData* getCurRound() { return shots_.empty() ? nullptr : &shots_.back(); }
    const ShootData* getCurRound() const { return shots_.empty() ? nullptr : &shots_.back(); }

private:
    std::vector<ShootData> shots_;
};
