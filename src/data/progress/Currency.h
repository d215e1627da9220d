#pragma once
// Currency: one amount of one currency, as collected from a target during a match and kept in the
// battle result (PlayerShootParam::getCurrencies).

#include <cstdint>

#include "frame/core/CurrencyType.h"

namespace Qel::Data {

struct Currency {
    CurrencyType type = CurrencyType::Coin;
    int32_t value = 0;

    bool operator==(const Currency&) const = default;
};

}  // namespace Qel::Data
