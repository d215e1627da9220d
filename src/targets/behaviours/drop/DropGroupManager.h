#pragma once
// DropGroupManager: the process-wide registry of drop groups, by drop-group id. Its operations are
// empty: HandleMoreDropInOnce gives no items, GetDropItemID and HandleDropInMany give 0, and
// ClearCurData only empties the map. Nothing in the game calls them. Reset with the game's state.

#include <cstdint>
#include <map>
#include <vector>

#include "frame/core/Singleton.h"
#include "targets/model/TempDropGroupInfo.h"

class DropGroupManager : public TarvoSingleton<DropGroupManager> {
public:
    std::map<int32_t, TempDropGroupInfo> mCurStageDropInfos;

    std::vector<int32_t> HandleMoreDropInOnce(int32_t dropID) { return {}; }
    int32_t GetDropItemID(const std::vector<int32_t>& itemIdArray,
                          const std::vector<int32_t>& itemRateArray) {
        return 0;
    }
    int32_t HandleDropInMany(int32_t dropID) { return 0; }
    void ClearCurData() { mCurStageDropInfos.clear(); }
};
