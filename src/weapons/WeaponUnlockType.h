#pragma once
// How the gain-weapon screen (PurchaseSuccess) was reached: Normal (the weapon shop, the unlock
// pages, the purchase suggestion), RewardBox (the reward-box form with its own buy button) or
// Shop (the backpack screens, which play the unlock animation).

#include <cstdint>

enum class WeaponUnlockType : int32_t { Normal = 0, RewardBox = 1, Shop = 2 };
