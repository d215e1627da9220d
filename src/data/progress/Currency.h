#pragma once
// Currency: an amount of one of the game's currencies (a price entry, a reward).

#include <cstdint>

#include "frame/core/CurrencyType.h"

struct Currency {
    CurrencyType type = CurrencyType::Coin;
    int32_t value = 0;
};
