#pragma once
// ChallengePage: a page of the older level grid (PageView), columns x rows ChallengeItem cells
// made from `ItemPrefab` under `Content` when the page is created. Its data is a list of level
// entries (std::vector<StageWrapperData>): the first cells show them with the list's cell
// action, the rest are hidden. Main thread only.

#include <memory>
#include <vector>

#include "engine/content/Template.h"
#include "engine/scene/Handle.h"
#include "menu/entry/StageWrapperData.h"
#include "ui/list/ScrollableCell.h"

class ChallengeItem;

class ChallengePage : public ScrollableCell {
public:
    int columns = 1;
    int rows = 1;
    std::shared_ptr<const km::Template> ItemPrefab;
    km::Handle<km::GameObject> Content;
    std::vector<km::Handle<ChallengeItem>> items;

    void Awake() override;
    void ConfigureCellData() override;
};
