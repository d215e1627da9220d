#pragma once
// RewardItemType and RewardItemData: one reward cell of the slot machine (and of the reward box):
// a number of dollars, of weapon fragments or of mate-equipment fragments. A dollar cell's id is
// 1000 plus the slot it was drawn in. Copied by value.

#include <cstdint>

enum class RewardItemType : int32_t { None = 0, Dollars = 1, WeaponFagments = 2, MateFragments = 3 };

struct RewardItemData {
    static constexpr int32_t kDollarIdBase = 1000;

    int32_t Count = 0;
    int32_t Id = 0;
    RewardItemType Type = RewardItemType::None;

    void Init(RewardItemType type, int32_t count, int32_t id) {
        Type = type;
        Count = count;
        Id = id;
    }
    friend bool operator==(const RewardItemData&, const RewardItemData&) = default;
};
