/*
 * Appends shot records and updates the multi-target flag and the run of high single hits as each
 * one arrives; round queries scan the whole history.
 */
#include "shooting/player/Statistic.h"

void Statistic::addRound(std::shared_ptr<ShootData> sd) {
    if (!sd) return;
    roundShootResult.push_back(sd);
    if (!sd->listResults) return;
    if (multiTarget) return;
    const size_t hits = sd->listResults->size();
    multiTarget = hits > 1;
    if (multiTarget) return;
    if (hits == 1 && sd->listResults->front().hitScore >= 10)
        ++x10Combo;
    else
        x10Combo = 0;
}

// The result shares the records with the history, so edits show in both.
std::vector<std::shared_ptr<ShootData>> Statistic::GetShootDataList(int32_t round) const {
    std::vector<std::shared_ptr<ShootData>> out;
    for (const auto& sd : roundShootResult)
        if (sd->round == round) out.push_back(sd);
    return out;
}
