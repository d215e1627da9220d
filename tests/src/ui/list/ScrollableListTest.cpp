// The recycling scroll list on a code-built list of plain cells: the pool, the layout of each
// direction, clamping at both ends, recycling of jumps over several lines, the adaptations.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/input/Screen.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "support/EngineTest.h"
#include "ui/list/ScrollableAreaController.h"
#include "ui/list/ScrollableCell.h"

// A cell that shows an int and counts its configurations.
class PlainCell : public ScrollableCell {
public:
    // -1 stands for a cell without data, which no item can be mistaken for, as the items count up
    // from 0.
    int shown = -1;
    int configured = 0;
    void ConfigureCellData() override {
        // The pointer form of any_cast gives null for an empty or differently typed value instead
        // of throwing, so a cell beyond the data can be configured too.
        const int* v = std::any_cast<int>(&dataObject);
        shown = v ? *v : -1;
        // Counted on every call, with or without data, so the difference between two readings
        // tells how many times cells were filled again.
        ++configured;
    }
};
KM_COMPONENT(PlainCell, "PlainCell");

namespace {

using km::GameObject;

// The cell size before any adaptation. Expected places and sizes are written as multiples of it.
constexpr float kW = 100.0f;
constexpr float kH = 50.0f;

// The defaults give a one-column list running down. Its 200 high view holds 4 lines of 50, and one
// spare line makes a pool of 5 cells, the number many tests rely on.
struct ListSpec {
    bool horizontal = false;
    bool reverse = false;
    glm::vec2 view{300.0f, 200.0f};
    int columns = 1;
    AdapationType adaptation = AdapationType::Default;
};

class ScrollableListTest : public km::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        km::SceneManager::Register("Empty", [](km::Scene&) {});
        km::SceneManager::LoadScene("Empty");
    }

    // A null parent leaves the object at the root, which is how the canvas is made.
    static GameObject* Rect(GameObject* parent, const std::string& name, glm::vec2 size) {
        GameObject* o = GameObject::Create(name);
        if (parent) o->GetTransform().SetParent(&parent->GetTransform(), false);
        o->AddComponent<km::RectTransform>()->SetSizeDelta(size);
        return o;
    }

    // A canvas (reference 720x1280) holding the list's object: its scroll rect over a content
    // pinned at the list's start edge, a marker in the content and an inactive cell template.
    ScrollableAreaController* Build(const ListSpec& spec) {
        GameObject* canvas = Rect(nullptr, "Canvas", {720.0f, 1280.0f});
        canvas->AddComponent<km::Canvas>();
        auto* scaler = canvas->AddComponent<km::CanvasScaler>();
        scaler->uiScaleMode = km::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {720.0f, 1280.0f};
        GameObject* listObj = Rect(canvas, "List", spec.view);
        GameObject* contentObj = Rect(listObj, "Content", {0.0f, 0.0f});
        auto* content = contentObj->GetComponent<km::RectTransform>();
        const glm::vec2 edge = spec.horizontal ? glm::vec2(0.0f, 1.0f)
                               : spec.reverse  ? glm::vec2(0.0f, 0.0f)
                                               : glm::vec2(0.0f, 1.0f);
        content->SetAnchors(edge, edge);
        content->SetPivot(edge);
        content->SetAnchoredPosition({0.0f, 0.0f});
        auto* scroll = listObj->AddComponent<km::ScrollRect>();
        scroll->content = content->GetHandleAs<km::RectTransform>();
        scroll->horizontal = spec.horizontal;
        scroll->vertical = !spec.horizontal;
        marker = Rect(contentObj, "Marker", {10.0f, 10.0f});
        GameObject* cellObj = Rect(listObj, "Cell", {kW, kH});
        PlainCell* cell = cellObj->AddComponent<PlainCell>();
        // The template sits under the list and not under the content, so CellObjects does not
        // count it, and being inactive it is not shown as a cell.
        cellObj->SetActive(false);

        auto* list = listObj->AddComponent<ScrollableAreaController>();
        // Everything from here to Init is its input. Init works out the scale, the columns and the
        // size of the pool from these fields, so they have to be set before it runs.
        list->cellPrefab = cell->GetHandleAs<ScrollableCell>();
        list->NUMBER_OF_COLUMNS = spec.columns;
        list->Reverse = spec.reverse;
        list->canvasRec = canvas->GetComponent<km::RectTransform>()->GetHandleAs<km::RectTransform>();
        // The plain size goes in each time. Under the Scale and ModifyColumns adaptations Init
        // replaces it with the adapted one.
        list->cellWidth = kW;
        list->cellHeight = kH;
        list->adapationType = spec.adaptation;
        list->curPlayer = marker->GetHandle();
        list->Init();
        return list;
    }

    // Item i holds the number i, so a cell that is filled correctly shows its own data index.
    // ExpectConsistent depends on this.
    static std::vector<std::any> Items(int n) {
        std::vector<std::any> items;
        for (int i = 0; i < n; ++i)
            items.emplace_back(i);
        return items;
    }
    static void Step(int frames = 1) { km::FrameLoop::Step(frames, 1.0 / 60.0); }

    // The cells come in the order the list keeps them, which need not be sorted by index after
    // scrolling back.
    static std::vector<PlainCell*> Cells(const ScrollableAreaController* list) {
        std::vector<PlainCell*> out;
        for (const auto& h : list->cellsInUse)
            if (auto* c = dynamic_cast<PlainCell*>(h.Get())) out.push_back(c);
        return out;
    }
    // Counts cells under the content whether active or hidden, in use or pooled, so any newly
    // created cell raises it.
    static int CellObjects(const ScrollableAreaController* list) {
        const km::Transform& t = list->content.Get()->GetTransform();
        int n = 0;
        for (int i = 0; i < t.GetChildCount(); ++i)
            if (t.GetChild(i)->GetGameObject()->GetComponent<PlainCell>()) ++n;
        return n;
    }
    // Places the content directly, as a jump of any length within one frame. Callers step a frame
    // before they look at the cells.
    static void MoveContent(ScrollableAreaController* list, glm::vec2 pos) {
        list->setContentAnchoredPosition({pos.x, pos.y, 0.0f});
    }
    // Every cell in use shows its index's data at its index's place; data cells are shown.
    static void ExpectConsistent(const ScrollableAreaController* list, int count) {
        // `count` must be the number of items last given to the list. A cell whose index lies
        // outside it has to show -1 and be inactive, but must still sit at the place of its index.
        for (PlainCell* c : Cells(list)) {
            SCOPED_TRACE("index " + std::to_string(c->DataIndex()));
            const bool hasData = c->DataIndex() >= 0 && c->DataIndex() < count;
            EXPECT_EQ(c->shown, hasData ? c->DataIndex() : -1);
            EXPECT_EQ(c->GetGameObject()->IsActiveSelf(), hasData);
            const glm::vec3 p = c->GetTransform().GetLocalPosition();
            EXPECT_EQ(glm::vec2(p), glm::vec2(list->CellPosition(c->DataIndex())));
        }
    }

    GameObject* marker = nullptr;
};

TEST_F(ScrollableListTest, DataShorterThanThePoolHidesTheSurplusAndSizesTheContentExactly) {
    ScrollableAreaController* list = Build({});
    // 200 / 50 gives 4 visible lines, and the spare line brings the total to 5 cells.
    ASSERT_EQ(list->visibleCellsRowCount, 4);
    ASSERT_EQ(list->visibleCellsTotalCount, 5);
    EXPECT_FALSE(list->content.Get()->GetGameObject()->IsActiveSelf()) << "hidden until data arrives";
    list->InitializeWithData(Items(3));
    EXPECT_TRUE(list->content.Get()->GetGameObject()->IsActiveSelf());
    // 150, less than the 200 high view: the content is not stretched to fill it.
    EXPECT_EQ(list->GetContentSize().y, 3 * kH);
    std::vector<PlainCell*> cells = Cells(list);
    ASSERT_EQ(cells.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // Cells 3 and 4 have no data, yet they keep their indices and places at -150 and -200 and
        // are only hidden.
        EXPECT_EQ(cells[i]->DataIndex(), i);
        EXPECT_EQ(cells[i]->GetGameObject()->IsActiveSelf(), i < 3) << i;
        EXPECT_EQ(cells[i]->GetTransform().GetLocalPosition().y, -i * kH) << i;
    }
    // A lower index is drawn above a higher one (a later sibling), the marker above all.
    EXPECT_GT(cells[0]->GetTransform().GetSiblingIndex(), cells[1]->GetTransform().GetSiblingIndex());
    EXPECT_GT(cells[1]->GetTransform().GetSiblingIndex(), cells[2]->GetTransform().GetSiblingIndex());
    const km::Transform& content = list->content.Get()->GetTransform();
    EXPECT_EQ(marker->GetTransform().GetSiblingIndex(), content.GetChildCount() - 1);
}

TEST_F(ScrollableListTest, NoMoreLinesThanTheViewportMovesNoDataCellWhenScrolled) {
    // Four lines of 50 fill the 200 high view exactly, so there is nothing to recycle wherever the
    // content is moved.
    ScrollableAreaController* list = Build({});
    list->InitializeWithData(Items(4));
    Step();
    // The spare cell shows -1 and is left out because it may move. Sorting by the shown number
    // makes the result independent of the order in cellsInUse.
    auto snapshot = [&] {
        std::vector<std::pair<int, float>> out;
        for (PlainCell* c : Cells(list))
            if (c->shown >= 0) out.emplace_back(c->shown, c->GetTransform().GetLocalPosition().y);
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto before = snapshot();
    ASSERT_EQ(before.size(), 4u);
    for (float y : {120.0f, 260.0f, -80.0f, 30.0f}) {
        MoveContent(list, {0.0f, y});
        Step();
        EXPECT_EQ(snapshot(), before) << y;
    }
}

TEST_F(ScrollableListTest, ScrollingPastEitherEndKeepsTheFirstLineClamped) {
    ScrollableAreaController* list = Build({});
    auto* scroll = list->rect.Get();
    // Elastic movement lets the content go beyond its ends and then pulls it back, so the list is
    // checked both outside its range and on the way in.
    scroll->movementType = km::ScrollRect::MovementType::Elastic;
    list->InitializeWithData(Items(20));
    const int limit = list->Rows() - list->visibleCellsRowCount;  // 16
    // The content is 1000 high, so 1300 and 5000 lie past its end and the negative values before
    // its start. Every jump begins where the last one left the list, so the later ones cross it
    // from end to end.
    for (float y : {-180.0f, 20 * kH + 300.0f, -2000.0f, 5000.0f}) {
        SCOPED_TRACE(y);
        MoveContent(list, {0.0f, y});
        Step();
        EXPECT_GE(list->initialIndex, 0);
        // The highest first line is 15, one below the limit: the pool has 5 lines, and 15 to 19
        // are the last ones with data.
        EXPECT_LE(list->initialIndex, limit - 1);
        for (PlainCell* c : Cells(list))
            EXPECT_GE(c->DataIndex(), 0);
        ExpectConsistent(list, 20);
        Step(60);  // the elastic pull brings the content back inside
        ExpectConsistent(list, 20);
    }
}

TEST_F(ScrollableListTest, AFlingOverSeveralLinesInOneFrameRecyclesEachLine) {
    // Two columns and 5 lines give 10 cells, and 40 items make 20 lines.
    ScrollableAreaController* list = Build({.columns = 2});
    list->InitializeWithData(Items(40));
    Step();
    // Filling the list configured the cells already, so only the growth from this sum belongs to
    // the jump.
    int before = 0;
    for (PlainCell* c : Cells(list))
        before += c->configured;
    MoveContent(list, {0.0f, 7 * kH + 10.0f});
    Step();
    EXPECT_EQ(list->initialIndex, 7);
    int after = 0;
    for (PlainCell* c : Cells(list))
        after += c->configured;
    // 14 fillings for 10 cells: some are filled twice, because the list moves on line by line
    // instead of going straight to the end.
    EXPECT_EQ(after - before, 7 * 2) << "each of the 7 lines passed, both columns";
    ExpectConsistent(list, 40);
    std::vector<int> indices;
    for (PlainCell* c : Cells(list))
        indices.push_back(c->DataIndex());
    std::vector<int> expected;
    for (int i = 14; i < 24; ++i)
        expected.push_back(i);
    EXPECT_EQ(indices, expected);

    MoveContent(list, {0.0f, 2 * kH});  // and back over five lines
    Step();
    EXPECT_EQ(list->initialIndex, 2);
    ExpectConsistent(list, 40);
    std::vector<int> back;
    for (PlainCell* c : Cells(list))
        back.push_back(c->DataIndex());
    std::sort(back.begin(), back.end());
    EXPECT_EQ(back.front(), 4);
    EXPECT_EQ(back.back(), 13);
}

TEST_F(ScrollableListTest, EachDirectionPlacesLinesAlongItsAxis) {
    struct Case {
        const char* name;
        ListSpec spec;
        glm::vec2 line3;  // where the cell of index 3 sits (one column)
    };
    for (const Case& c :
         {Case{"down", {}, {0.0f, -3 * kH}}, Case{"up (Reverse)", {.reverse = true}, {0.0f, 3 * kH}},
          Case{"across", {.horizontal = true}, {3 * kW, 0.0f}}}) {
        SCOPED_TRACE(c.name);
        ScrollableAreaController* list = Build(c.spec);
        list->InitializeWithData(Items(12));
        const std::vector<PlainCell*> cells = Cells(list);
        // The list across has the smallest pool: 3 cells of 100 fill the 300 wide view and the
        // spare makes 4, just enough to reach index 3.
        ASSERT_GT(cells.size(), 3u);
        EXPECT_EQ(glm::vec2(cells[3]->GetTransform().GetLocalPosition()), c.line3);
        // Scrolling the content one line and a bit along its axis moves the first line on by one.
        const float d = c.spec.horizontal ? -(kW + 10.0f) : c.spec.reverse ? -(kH + 10.0f) : kH + 10.0f;
        MoveContent(list, c.spec.horizontal ? glm::vec2(d, 0.0f) : glm::vec2(0.0f, d));
        Step();
        EXPECT_EQ(list->initialIndex, 1);
        ExpectConsistent(list, 12);
    }
}

// 1080 is 1.5 times the reference width of 720, so cells become 150 by 75. A screen of 720 by 1600
// is only taller than the reference and leaves the scale at 1.
TEST_F(ScrollableListTest, ScaleAdaptationEnlargesCellsOnlyOnAWiderScreen) {
    struct Case {
        int width, height;
        float scale;
    };
    for (Case c : {Case{720, 1600, 1.0f}, Case{1080, 1280, 1.5f}}) {
        SCOPED_TRACE(c.width);
        // The resolution has to be set before Build, because Init reads the screen's proportions
        // while it works out the scale.
        ASSERT_TRUE(km::Screen::SetResolution(c.width, c.height));
        ScrollableAreaController* list = Build({.adaptation = AdapationType::Scale});
        EXPECT_FLOAT_EQ(list->adaptationScale, c.scale);
        EXPECT_FLOAT_EQ(list->cellWidth, kW * c.scale);
        EXPECT_FLOAT_EQ(list->cellHeight, kH * c.scale);
        list->InitializeWithData(Items(3));
        // The cell object is scaled along with its slot. If only the slot grew, gaps would open
        // between the cells.
        EXPECT_FLOAT_EQ(Cells(list).front()->GetTransform().GetLocalScale().x, c.scale);
    }
}

TEST_F(ScrollableListTest, ModifyColumnsFillsTheWidthWithAtLeastOneColumn) {
    struct Case {
        float width;
        int columns;
        float cellWidth;
    };
    // 350 holds three whole cells of 100, and the 50 left over is shared out, making each slot
    // about 116.7 wide. 60 holds none, so the count is raised to 1 and the slot takes the whole
    // 60.
    for (Case c : {Case{300.0f, 3, 100.0f}, Case{350.0f, 3, 350.0f / 3.0f}, Case{60.0f, 1, 60.0f}}) {
        SCOPED_TRACE(c.width);
        ScrollableAreaController* list =
            Build({.view = {c.width, 200.0f}, .adaptation = AdapationType::ModifyColumns});
        EXPECT_EQ(list->NUMBER_OF_COLUMNS, c.columns);
        EXPECT_FLOAT_EQ(list->cellWidth, c.cellWidth);
        // For the 350 wide view the offset is about 8.3. For the 60 wide one it is -20, as the
        // slot is narrower than the cell.
        EXPECT_FLOAT_EQ(list->cellOffset.x, (c.cellWidth - kW) * 0.5f) << "each cell centred in its slot";
        EXPECT_EQ(list->visibleCellsTotalCount, c.columns * 5);
        list->InitializeWithData(Items(10));
        // The division rounds up: 10 items in 3 columns need 4 lines, 200 high, and in 1 column 10
        // lines, 500 high.
        EXPECT_EQ(list->GetContentSize().y, kH * static_cast<float>((10 + c.columns - 1) / c.columns));
        ExpectConsistent(list, 10);
    }
}

TEST_F(ScrollableListTest, ScrollingOverAHundredItemsKeepsTheCellObjectsFixed) {
    ScrollableAreaController* list = Build({});
    list->InitializeWithData(Items(100));
    const int objects = CellObjects(list);
    ASSERT_EQ(objects, 5);
    // The handles are copied before any scrolling, so they can show afterwards whether the very
    // same cells are still alive.
    std::vector<km::Handle<ScrollableCell>> first(list->cellsInUse.begin(), list->cellsInUse.end());
    // A step of 37 is shorter than a line, so the list passes at most one line a frame. The loop
    // runs on beyond 4800, where the last full view begins, and so covers the clamped end as well.
    for (float y = 0.0f; y <= 100 * kH; y += 37.0f) {
        MoveContent(list, {0.0f, y});
        Step();
    }
    EXPECT_EQ(CellObjects(list), objects);
    // 95, so that the 5 lines of the pool end at index 99, the last item.
    EXPECT_EQ(list->initialIndex, 100 - 4 - 1);
    ExpectConsistent(list, 100);
    for (const auto& h : first)
        EXPECT_TRUE(h.Get()) << "cells are moved, never destroyed";
    // Cells in use and cells waiting in the pool must add up to the 5 created, so none was lost or
    // listed twice.
    EXPECT_EQ(list->cellsInUse.size() + list->localCellsPool.size(), 5u);
}

TEST_F(ScrollableListTest, AFurtherInitBuildsAFurtherPoolAndHidesTheOldCells) {
    ScrollableAreaController* list = Build({});
    list->InitializeWithData(Items(10));
    // The second Init does not reuse the first 5 cells but creates 5 more, which makes the 10
    // counted below.
    list->Init();
    list->InitializeWithData(Items(10));
    EXPECT_EQ(CellObjects(list), 10);
    int shown = 0;
    // Cells waiting in the pool stay under the content, so one left active would be drawn over the
    // list with its old item.
    for (const auto& h : list->localCellsPool)
        shown += h.Get()->GetGameObject()->IsActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 0) << "no cell outside the layout keeps showing old data";
    MoveContent(list, {0.0f, 3 * kH + 1.0f});
    Step();
    int active = 0;
    const km::Transform& t = list->content.Get()->GetTransform();
    // Counts active cells over both sets made by the two Init calls. The check for PlainCell
    // leaves out the marker, which is a child of the content as well.
    for (int i = 0; i < t.GetChildCount(); ++i)
        if (t.GetChild(i)->GetGameObject()->GetComponent<PlainCell>() &&
            t.GetChild(i)->GetGameObject()->IsActiveSelf())
            ++active;
    EXPECT_EQ(active, 5);
    ExpectConsistent(list, 10);
}

}  // namespace
