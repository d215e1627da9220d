#pragma once
// RewardCells: the cell rule the slot machine and the reward box share when they fill their
// cells with fragments and dollars.
//
//   PickIndex(k, n)   the candidate a fragment cell of range k takes among n: a draw p with
//                     0 <= p < min(k, n) - 1 (the bound is exclusive, so the candidate at
//                     min(k, n) - 1 is never taken); 0 when that bound is 1 or less.
//   AddWeaponCell / AddMateCell(cells, candidates, range, want)
//                     picks a candidate; its remainder is its rewardFragmentCount minus the
//                     player's fragments of it minus what earlier `cells` of the same kind deal
//                     for it (at least 0). When `want` reaches the remainder the candidate
//                     leaves its list and the cell deals just the remainder. No candidate, or
//                     one with the id -1: "can not find this id" and nothing is added.
//   AddDollarCell(cells, weights, factors, factorWeights, slot)
//                     UIManager::GetLuckyDrawDollars() times a factor picked by `weights` over
//                     `factors` and `factorWeights`, truncated toward zero; id 1000 + slot.
// Main thread only (it reads the player record).

#include <cstdint>
#include <vector>

#include "data/TableData.h"
#include "frame/util/WeightNum.h"
#include "rewards/RewardItemData.h"

namespace RewardCells {

int32_t PickIndex(int32_t k, int32_t n);
// What `cells` already deal of that kind for that id.
int32_t DealtSoFar(const std::vector<RewardItemData>& cells, RewardItemType type, int32_t id);
bool AddWeaponCell(std::vector<RewardItemData>& cells, std::vector<const corvane::WeaponDefine*>& candidates,
                   int32_t range, int32_t want);
bool AddMateCell(std::vector<RewardItemData>& cells,
                 std::vector<const corvane::MateEquipmentDefine*>& candidates, int32_t range, int32_t want);
void AddDollarCell(std::vector<RewardItemData>& cells, WeightNum& weights, const std::vector<float>& factors,
                   const std::vector<float>& factorWeights, int32_t slot);

}  // namespace RewardCells
