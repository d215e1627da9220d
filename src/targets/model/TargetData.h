#pragma once
// TargetData: the component every target template carries: its shape data, the TargetData row
// it was spawned from (written at spawn) and the row ids of the targets whose rigid bodies it
// opens or carries along when it dies (filled at spawn from the level's entries).

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "targets/model/TargetShapeData.h"

class TargetData : public km::Component {
public:
    TargetShapeData shape;
    int32_t targetDataID = 0;
    std::vector<int32_t> openRigiBody;
    std::vector<int32_t> moveRigiBody;
    // Nothing reads it.
    int32_t TargetScoreAreaGroupID = 1;
};
