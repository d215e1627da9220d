#pragma once
// MapPage: one page of the level map, a cell of the map's ScrollableAreaController. Its data is
// a PageData: the road shown or not, the background variant (one per page layout) and the level
// cells with their positions. The page makes its ChallengeItem cells from "UnPack/MapItem" when
// it first needs them and re-uses them on every later configuration, hiding the surplus; each
// configured cell gets the list's cell action. Other data is ignored. Main thread only.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/Template.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "menu/entry/StageWrapperData.h"
#include "ui/list/ScrollableCell.h"

class ChallengeItem;

class MapPage : public ScrollableCell {
public:
    struct ItemData {
        glm::vec2 Pos{0.0f};
        StageWrapperData Cfg;
    };
    struct PageData {
        bool ShowRoad = false;
        std::vector<ItemData> ItemsData;
        int BgIndex = 0;
    };

    km::Handle<km::Image> Bg;
    km::Handle<km::GameObject> Road;
    std::vector<km::Handle<km::GameObject>> mContent;
    std::shared_ptr<const km::Template> itemPrefab;
    std::vector<km::Handle<ChallengeItem>> items;

    void Awake() override;
    void ConfigureCellData() override;
    // Shows only the background of layout `bgIndex`; out of range changes nothing.
    void ShowBoats(int bgIndex);
};
