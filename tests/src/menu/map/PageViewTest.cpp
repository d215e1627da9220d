// The older paged level grid: pages of columns x rows entries, the jump to the next level's
// page, gliding to a page and the page step a drag makes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "menu/carousel/ChallengeManager.h"
#include "menu/map/ChallengeItem.h"
#include "menu/map/ChallengePage.h"
#include "menu/map/ChallengeView.h"
#include "menu/map/PageView.h"
#include "src/menu/entry/EntryFixture.h"

namespace entrytest {
namespace {

// Builds a small scene by hand with a canvas, a horizontal scroll view and an inactive page
// template, then feeds it challenge rows and drives the pager through its own calls. Build must
// run first in a test, since it sets the grid pointer and fills the level list that the checks
// rely on. The tests then read the result from the scroll rect's normalized position, the current
// page index and what the callbacks recorded. Twenty levels at two per page give ten pages, so
// indices run from 0 to 9 and neighbouring pages lie 1/9 apart.
constexpr int kListEnd = 20;

using km::GameObject;

class PageViewTest : public EntryTest {
protected:
    // Passing false to SetParent keeps the local values instead of the world placement; a null
    // parent leaves the object at the root.
    static GameObject* Rect(GameObject* parent, const std::string& name, glm::vec2 size) {
        GameObject* o = GameObject::Create(name);
        if (parent) o->GetTransform().SetParent(&parent->GetTransform(), false);
        o->AddComponent<km::RectTransform>()->SetSizeDelta(size);
        return o;
    }
    // A grid of two-entry pages, 600 wide, in a 600 x 400 view, showing the sample levels.
    ChallengeView* Build() {
        GameObject* canvas = Rect(nullptr, "Canvas", {800.0f, 600.0f});
        canvas->AddComponent<km::Canvas>();
        auto* viewObj = canvas->AddComponent<ChallengeView>();
        GameObject* listObj = Rect(canvas, "Grid", {600.0f, 400.0f});
        GameObject* contentObj = Rect(listObj, "Content", {0.0f, 400.0f});
        auto* content = contentObj->GetComponent<km::RectTransform>();
        // Anchors and pivot sit at the top left, so at position 0 the content's left edge meets
        // the view's left edge and further pages extend to the right.
        content->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        content->SetPivot({0.0f, 1.0f});
        content->SetAnchoredPosition({0.0f, 0.0f});
        auto* scroll = listObj->AddComponent<km::ScrollRect>();
        scroll->content = content->GetHandleAs<km::RectTransform>();
        scroll->vertical = false;
        scroll->inertia = false;
        GameObject* cellObj = Rect(listObj, "Page", {600.0f, 400.0f});
        // The template stays inactive so that it does not show as a page of its own.
        cellObj->SetActive(false);
        auto* page = cellObj->AddComponent<ChallengePage>();
        page->columns = 2;
        page->ItemPrefab = km::Resources::Load<km::Template>("UnPack/MapItem");
        grid = listObj->AddComponent<PageView>();
        grid->cellPrefab = page->GetHandleAs<ScrollableCell>();
        grid->cellWidth = 600.0f;
        grid->cellHeight = 400.0f;
        // Must come before the loop, which takes the address of each row: the level list points
        // into the manager's container, so those rows have to stay in place while the view is in
        // use.
        ChallengeManager::instance().InitChallengeData();
        // The first 20 levels stand for the list, which ends at level 20 here.
        for (auto& [id, row] : ChallengeManager::instance().commonChallengeData)
            if (id <= kListEnd) levels.push_back(StageWrapperData{&row, 0, 0});
        viewObj->showChallenge(levels,
                               [this](const StageWrapperData& e) { loaded.push_back(e.challengeData->ID); });
        return viewObj;
    }
    // 0 is the first page and 1 the last. Ten pages of 600 in a 600 wide view leave 5400 to
    // scroll, so page 3 lies at 1800 / 5400 = 3/9.
    float Position() const { return grid->rect.Get()->GetNormalizedPosition().x; }

    PageView* grid = nullptr;
    std::vector<StageWrapperData> levels;
    std::vector<int> loaded;
};

TEST_F(PageViewTest, TheGridSplitsTheLevelsIntoPagesAndOpensOnTheNextLevelsPage) {
    ChallengeView* view = Build();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(grid->allCellsData.has_value());
    EXPECT_EQ(grid->allCellsData->size(), 10u);
    ASSERT_EQ(grid->posList.size(), 10u);
    for (size_t i = 0; i < grid->posList.size(); ++i)
        EXPECT_NEAR(grid->posList[i], static_cast<float>(i) / 9.0f, 1e-5f) << i;
    EXPECT_EQ(grid->currentPageIndex, 0) << "best level 0: level 1 on page 0";
    Step();
    ChallengeItem* first = nullptr;
    // The order of the cells in use is not relied on; page 0 is picked by its data index.
    for (const auto& h : grid->cellsInUse) {
        auto* page = dynamic_cast<ChallengePage*>(h.Get());
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->items.size(), 2u);
        if (page->DataIndex() == 0) first = page->items[0].Get();
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, 1);
    first->itemworker()(first->wrapperData);
    EXPECT_EQ(loaded, std::vector<int>{1}) << "each cell carries the grid's cell action";
}

TEST_F(PageViewTest, PageToGlidesThereAndTheButtonsStepOnePage) {
    ChallengeView* view = Build();
    std::vector<int> changes;
    // Set after Build, so the page chosen on opening is not recorded.
    grid->OnPageChanged = [&changes](int i) { changes.push_back(i); };
    grid->PageTo(5);
    EXPECT_FALSE(grid->stopMove);
    Seconds(0.3);  // startTime * smooting reaches 1 after 0.25 s
    EXPECT_TRUE(grid->stopMove);
    EXPECT_NEAR(Position(), 5.0f / 9.0f, 1e-4f);
    view->BtnRight();
    Seconds(0.3);
    EXPECT_NEAR(Position(), 6.0f / 9.0f, 1e-4f);
    grid->PageTo(10);  // outside the pages: ignored
    grid->PageTo(-1);
    EXPECT_EQ(grid->currentPageIndex, 6);
    EXPECT_EQ(changes, (std::vector<int>{5, 6}));
    // Checked with no time passing in between: SetPage jumps, where PageTo glides.
    grid->SetPage(2);
    EXPECT_NEAR(Position(), 2.0f / 9.0f, 1e-4f);
}

TEST_F(PageViewTest, ADragEndStepsByWholePagesWithinTheGrid) {
    Build();
    struct Case {
        int from;
        float pages;  // distance dragged, in pages
        float sensitivity;
        int to;
    };
    // With sensitivity 0 half a page falls back to page 3, while 0.6 is enough to carry it to the
    // neighbour on either side. The last two cases overshoot and stop at the end pages 9 and 0.
    for (Case c : {Case{3, 2.3f, 0.0f, 5}, Case{3, 0.5f, 0.0f, 3}, Case{3, 0.5f, 0.6f, 4},
                   Case{3, -0.5f, 0.6f, 2}, Case{8, 4.0f, 0.0f, 9}, Case{1, -3.0f, 0.0f, 0}}) {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.pages));
        // Puts index and position back, so no case depends on where the one before ended.
        grid->SetPage(c.from);
        grid->sensitivity = c.sensitivity;
        grid->OnBeginDrag({});
        EXPECT_TRUE(grid->isDrag);
        // A dragged page counts as a tenth of the range here. From page 3, 2.3 pages move the
        // position from 0.333 to 0.563, next to page 5 at 0.556.
        grid->rect.Get()->SetNormalizedPosition({Position() + c.pages / 10.0f, 0.0f});
        grid->OnEndDrag({});
        EXPECT_FALSE(grid->isDrag);
        EXPECT_EQ(grid->currentPageIndex, c.to);
    }
}

}  // namespace
}  // namespace entrytest
