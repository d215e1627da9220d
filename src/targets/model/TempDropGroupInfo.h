#pragma once
// TempDropGroupInfo: the value of the drop-group manager's per-stage map; nothing fills or
// reads its fields.

#include <cstdint>
#include <vector>

struct TempDropGroupInfo {
    std::vector<int32_t> mCurStageDropItemArray;
    std::vector<int32_t> mCurStageDropRateArray;
    int32_t mCurDropCount = 0;
};
