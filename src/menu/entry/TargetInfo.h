#pragma once
// TargetInfo: the score thresholds of a level written into a row of labels, one per threshold.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"
#include "menu/entry/StageWrapperData.h"

class TargetInfo : public km::Component {
public:
    std::vector<km::Handle<km::Text>> scores;

    // With an entry and its row, writes the row's thresholds in order as decimal texts; a
    // threshold without a label is skipped.
    void initScores(const StageWrapperData* wrapperData);
};
