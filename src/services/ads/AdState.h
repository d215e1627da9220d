#pragma once
// AdState: where an ad unit stands, as the ad facade reports it (AdManager.h). The bridge
// provider reports only Nil and Loaded.

#include <cstdint>

enum class AdState : int32_t {
    Nil = 0,
    Request = 1,
    Loaded = 2,
    Shown = 3,
    Hide = 4,
    Failure = 5,
    Close = 6
};
