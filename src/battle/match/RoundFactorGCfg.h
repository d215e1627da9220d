#pragma once
// RoundFactorGCfg: the wind of one round, handed to the wind manager; filled by the shooting
// view. A plain record.

#include <cstdint>
#include <string>

struct RoundFactorGCfg {
    int32_t ID = 0;
    int32_t GroupID = 0;
    int32_t Round = 0;
    // Percent.
    int32_t WindRate = 0;
    int32_t MinWindPower = 0;
    int32_t MaxWindPower = 0;
    std::string TargetGroupID;
};
