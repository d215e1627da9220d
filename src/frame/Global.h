#pragma once
// The game's global object and its shared enumerations (the parts the frame helpers read).

#include <cstdint>

class Global {
public:
    enum class CurrencyType : int32_t { Coin = 0, Dollar = 1, Diamond = 2, RewardAdView = 3 };
};
