#pragma once
// The game's currencies (as kept in the records and the price tables).

#include <cstdint>

enum class CurrencyType : int32_t { Coin = 0, Dollar = 1, Diamond = 2, RewardAdView = 3 };
