#pragma once
// RewardedItem: one entry of a level's first-clear reward text (the Level row's rewardedItems):
// entries separated by "|", each "type:subType:num" in decimal (type 0 a weapon, subType its id;
// type 1 a currency, subType 1 dollars or 2 diamonds; num the amount). Example: "1:1:500|1:2:10"
// gives 500 dollars and 10 diamonds.
//
// Empty parts are skipped and every other part gives one entry. A part without exactly three
// pieces gives {WeaponItem, 0, 0}; so does a part whose pieces are not all decimal 32-bit
// integers, with one log line.

#include <cstdint>
#include <string_view>
#include <vector>

enum class RewardedItemType : int32_t { WeaponItem = 0, CurrencyItem = 1 };

struct RewardedItem {
    RewardedItemType type = RewardedItemType::WeaponItem;
    int32_t subType = 0;
    int32_t num = 0;

    // The entries of a reward text; none for an empty text.
    static std::vector<RewardedItem> GetRewardedItem(std::string_view str);
    // Fills this entry from one part ("type:subType:num").
    void CreateReward(std::string_view str);

    friend bool operator==(const RewardedItem&, const RewardedItem&) = default;
};
