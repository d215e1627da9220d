/*
 * Fills reward cells with weapon fragments, mate fragments or dollars. The two fragment adders run
 * through one template and differ only in the row's id field and in how the owned count is read. A
 * caller passes the same `cells` and candidate list from call to call, because together they carry
 * what has been dealt and what may still be picked; the order of calls therefore changes the
 * result.
 */
#include "rewards/RewardCells.h"

#include <algorithm>

#include "data/player/Player.h"
#include "engine/core/Log.h"
#include "frame/util/UtilitySources.h"
#include "ui/UIManager.h"

namespace RewardCells {

namespace {

// The shared part of both fragment kinds: pick, remainder, leave the list, add the cell.
template <class Row, class IdOf, class Owned>
bool AddFragmentCell(std::vector<RewardItemData>& cells, std::vector<const Row*>& candidates, int32_t range,
                     int32_t want, RewardItemType type, IdOf idOf, Owned owned) {
    if (candidates.empty()) {
        km::Log::Info("can not find this id");
        return false;
    }
    // The list is not empty here, so the index is always valid: PickIndex returns 0 or something
    // below n - 1.
    const size_t i = static_cast<size_t>(PickIndex(range, static_cast<int32_t>(candidates.size())));
    const Row* row = candidates[i];
    const int32_t id = row ? idOf(*row) : -1;
    // A null row and a row with id -1 end the same way, and the candidate stays in the list.
    if (id == -1) {
        km::Log::Info("can not find this id");
        return false;
    }
    // Earlier cells of the same candidate count too: the cells never promise more than it takes.
    const int32_t remain = std::max(0, row->rewardFragmentCount - owned(id) - DealtSoFar(cells, type, id));
    // With 50 needed, 30 owned and 10 dealt by earlier cells, 10 remain: a want of 15 is cut to 10
    // and the candidate leaves, a want of 10 also removes it, and a want of 6 keeps it for later
    // cells.
    if (want >= remain) {
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
        want = remain;
    }
    RewardItemData d;
    d.Init(type, want, id);
    cells.push_back(d);
    return true;
}

}  // namespace

int32_t PickIndex(int32_t k, int32_t n) {
    // The upper bound min(k, n) - 1 is exclusive: the candidate there is never taken.
    const int32_t bound = std::min(k, n) - 1;
    // For k = 5 and n = 8 the bound is 4 and the draw gives 0 to 3; for k = 5 and n = 2 the bound
    // is 1 and the result is 0 without a draw.
    return bound <= 0 ? 0 : corvane::UtilitySources::Range(0, bound);
}

int32_t DealtSoFar(const std::vector<RewardItemData>& cells, RewardItemType type, int32_t id) {
    int32_t sum = 0;
    // Type and id must both match, so equal ids of different kinds are not added together.
    for (const RewardItemData& d : cells)
        if (d.Type == type && d.Id == id) sum += d.Count;
    return sum;
}

bool AddWeaponCell(std::vector<RewardItemData>& cells, std::vector<const corvane::WeaponDefine*>& candidates,
                   int32_t range, int32_t want) {
    return AddFragmentCell(
        cells, candidates, range, want, RewardItemType::WeaponFagments,
        [](const corvane::WeaponDefine& w) { return w.id; },
        [](int32_t id) { return corvane::Player::instance().GetFragmentCounts(id); });
}

bool AddMateCell(std::vector<RewardItemData>& cells,
                 std::vector<const corvane::MateEquipmentDefine*>& candidates, int32_t range, int32_t want) {
    return AddFragmentCell(
        cells, candidates, range, want, RewardItemType::MateFragments,
        [](const corvane::MateEquipmentDefine& e) { return e.ID; },
        [](int32_t id) { return corvane::Player::instance().GetEquipmentFragments(id); });
}

void AddDollarCell(std::vector<RewardItemData>& cells, WeightNum& weights, const std::vector<float>& factors,
                   const std::vector<float>& factorWeights, int32_t slot) {
    // The weights must be loaded before GetData picks a factor. The cast drops the fraction: a
    // product of 187.5 deals 187.
    weights.InitData(factors, factorWeights);
    const int32_t amount = static_cast<int32_t>(UIManager::GetLuckyDrawDollars() * weights.GetData());
    RewardItemData d;
    d.Init(RewardItemType::Dollars, amount, RewardItemData::kDollarIdBase + slot);
    cells.push_back(d);
}

}  // namespace RewardCells
