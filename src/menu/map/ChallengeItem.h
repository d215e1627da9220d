#pragma once
// ChallengeItem: one level cell of the level map, so far the part the rating prompt needs: the
// cell's entry, its row id, the map's cell action and the entry of the cell's level.

#include <cstdint>

#include "engine/scene/Component.h"
#include "menu/entry/EnterViewPanel.h"
#include "menu/entry/StageWrapperData.h"

class ChallengeItem : public km::Component {
public:
    int32_t id = 0;
    StageWrapperData wrapperData;
    // The best level when the cell was drawn.
    int32_t maxLevel = 0;

    const EnterViewPanel::Loader& itemworker() const { return itemworker_; }
    void itemworker(EnterViewPanel::Loader worker) { itemworker_ = std::move(worker); }

    // Sets the current level (with a best level and a row), opens the entry panel of the cell
    // with the cell action as its loader, under the parent of the "GameController" object when
    // there is one, stretched over its parent.
    void OnLevelEnter();

private:
    EnterViewPanel::Loader itemworker_;
};
