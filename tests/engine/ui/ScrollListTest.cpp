#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace km {
namespace {

using test::MakeCanvas;
using test::MakeRect;
using test::UiTest;

struct Scroller {
    ScrollRect* scroll;
    RectTransform* content;
};

// A 300x200 viewport at the screen centre with a content of `contentSize` as its child.
Scroller MakeScroller(glm::vec2 contentSize, ScrollRect::MovementType type) {
    Canvas* c = MakeCanvas("Canvas");
    GameObject* view = MakeRect(c->GetGameObject(), "View", {0, 0}, {300, 200});
    view->AddComponent<Image>();
    ScrollRect* s = view->AddComponent<ScrollRect>();
    GameObject* content = MakeRect(view, "Content", {0, 0}, contentSize);
    auto* rt = content->GetComponent<RectTransform>();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetAnchoredPosition({0, 0});
    s->content = rt->GetHandleAs<RectTransform>();
    s->movementType = type;
    return {s, rt};
}

// A fling to the left: 10 frames of 30 pixels each, then release; returns the content offset
// once at rest and the frames it took.
std::pair<glm::vec2, int> Fling(Scroller sc) {
    glm::vec2 at(500, 300);
    EventSystem::Queue({1, PointerPhase::Began, at});
    FrameLoop::Step(1);
    for (int i = 0; i < 10; ++i) {
        at.x -= 30;
        EventSystem::Queue({1, PointerPhase::Moved, at});
        FrameLoop::Step(1);
    }
    EventSystem::Queue({1, PointerPhase::Ended, at});
    FrameLoop::Step(1);
    int frames = 0;
    while (sc.scroll->GetVelocity() != glm::vec2(0.0f) && frames < 2000) {
        FrameLoop::Step(1);
        ++frames;
    }
    return {sc.content->GetAnchoredPosition(), frames};
}

TEST_F(UiTest, ScrollRectComesToRestAtTheSameOffsetEveryRun) {
    for (auto type : {ScrollRect::MovementType::Unrestricted, ScrollRect::MovementType::Elastic,
                      ScrollRect::MovementType::Clamped}) {
        SCOPED_TRACE(static_cast<int>(type));
        ResetAll();
        Screen::SetResolution(800, 600);
        auto first = Fling(MakeScroller({2000, 200}, type));
        ResetAll();
        Screen::SetResolution(800, 600);
        Scroller again = MakeScroller({2000, 200}, type);
        auto second = Fling(again);
        EXPECT_EQ(first.first, second.first);
        EXPECT_EQ(first.second, second.second);
        EXPECT_GT(first.second, 10);        // it glided after the release
        EXPECT_LT(first.first.x, -300.0f);  // beyond the dragged 300 - 10 (threshold)
        EXPECT_EQ(first.first.y, 0.0f);     // vertical content fits: no vertical move
        // At rest it stays.
        FrameLoop::Step(30);
        EXPECT_EQ(again.content->GetAnchoredPosition(), second.first);
    }
}

TEST_F(UiTest, ElasticContentReturnsInsideTheEdges) {
    Scroller sc = MakeScroller({600, 200}, ScrollRect::MovementType::Elastic);
    // Drag right, past the start edge.
    glm::vec2 at(300, 300);
    EventSystem::Process(1, PointerPhase::Began, at);
    EventSystem::Process(1, PointerPhase::Moved, {320, 300});  // the drag begins here
    EventSystem::Process(1, PointerPhase::Moved, {420, 300});
    float stretched = sc.content->GetAnchoredPosition().x;
    EXPECT_GT(stretched, 0.0f);
    EXPECT_LT(stretched, 60.0f);  // resisted: well short of the 100 pixels dragged
    EventSystem::Process(1, PointerPhase::Ended, {420, 300});
    FrameLoop::Step(120);
    EXPECT_NEAR(sc.content->GetAnchoredPosition().x, 0.0f, 0.5f);
    EXPECT_EQ(sc.scroll->GetVelocity(), glm::vec2(0.0f));
}

TEST_F(UiTest, ElasticContentComesToRestExactlyOnTheEdge) {
    // A tall content far from the origin, pulled past either end and let go.
    struct Case {
        float pulled;
        float edge;
    };
    for (Case c : {Case{-180.0f, 0.0f}, Case{1900.0f, 1800.0f}}) {
        SCOPED_TRACE(c.pulled);
        ResetAll();
        Screen::SetResolution(800, 600);
        Scroller sc = MakeScroller({300, 2000}, ScrollRect::MovementType::Elastic);
        sc.content->SetAnchoredPosition({0.0f, c.pulled});
        FrameLoop::Step(180);
        EXPECT_EQ(sc.content->GetAnchoredPosition().y, c.edge);
        EXPECT_EQ(sc.scroll->GetVelocity(), glm::vec2(0.0f));
    }
}

class RecyclingListTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Scroller sc = MakeScroller({300, 200}, ScrollRect::MovementType::Clamped);
        scroll = sc.scroll;
        content = sc.content;
        list = scroll->GetGameObject()->AddComponent<RecyclingList>();
        list->horizontal = true;
        list->itemSize = 80;
        list->spacing = 20;
        list->paddingStart = 10;
        list->maker = [this] {
            ++made;
            GameObject* o = GameObject::Create("Item");
            o->AddComponent<RectTransform>()->SetSizeDelta({80, 150});
            return o;
        };
        list->onUpdateItem = [this](GameObject& item, int index) {
            updates.push_back(index);
            item.SetName("Item" + std::to_string(index));
        };
    }
    std::set<int> ShownIndices() {
        std::set<int> s;
        for (int i = 0; i < list->GetItemCount(); ++i)
            if (GameObject* o = list->GetItemFor(i)) {
                EXPECT_TRUE(o->IsActiveSelf());
                // Each item sits at its slot: centre at 10 + i * 100 + 40 from the content start.
                EXPECT_NEAR(o->GetComponent<RectTransform>()->GetAnchoredPosition().x, 10 + i * 100 + 40,
                            1e-3f);
                s.insert(i);
            }
        return s;
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    RecyclingList* list = nullptr;
    int made = 0;
    std::vector<int> updates;
};

TEST_F(RecyclingListTest, UpdatesOnlyVisibleItemsWhileScrolling) {
    list->SetItemCount(50);
    ASSERT_TRUE(list->Build());
    EXPECT_EQ(made, 4);  // ceil(300 / 100) + 1
    // Seat 0 shows [0, 300): items 0 (10..90), 1, 2 (210..290).
    EXPECT_EQ(updates, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ShownIndices(), (std::set<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(content->GetSize().x, 10 + 50 * 80 + 49 * 20);
    updates.clear();

    // A drag of 160 pixels to the left, frame by frame (without gliding afterwards).
    scroll->inertia = false;
    glm::vec2 at(500, 300);
    EventSystem::Queue({1, PointerPhase::Began, at});
    FrameLoop::Step(1);
    for (int i = 0; i < 16; ++i) {
        at.x -= 10;
        EventSystem::Queue({1, PointerPhase::Moved, at});
        FrameLoop::Step(1);
        // Every update is for an index visible at the current seat.
        float seat = list->GetSeat();
        for (int idx : updates) {
            EXPECT_LT(10 + idx * 100, seat + 300);
            EXPECT_GT(10 + idx * 100 + 80, seat);
        }
    }
    EventSystem::Queue({1, PointerPhase::Ended, at});
    FrameLoop::Step(1);
    // Seat 150 (160 minus the threshold's 10): items 1..4 shown; each entered once.
    EXPECT_NEAR(list->GetSeat(), 150, 1e-3f);
    EXPECT_EQ(updates, (std::vector<int>{3, 4}));
    EXPECT_EQ(ShownIndices(), (std::set<int>{1, 2, 3, 4}));
    EXPECT_EQ(list->GetPoolSize(), 4);

    // A jump far away re-assigns the pool at once; the end clamps.
    updates.clear();
    list->JumpToSeat(1e9f);
    EXPECT_FLOAT_EQ(list->GetSeat(), list->GetMaxSeat());
    EXPECT_EQ(ShownIndices(), (std::set<int>{47, 48, 49}));
    EXPECT_EQ(updates, (std::vector<int>{47, 48, 49}));
    EXPECT_EQ(made, 4);
}

TEST_F(RecyclingListTest, MoveToSeatStepsPerFrameWithUserScrollingOff) {
    list->SetItemCount(20);
    ASSERT_TRUE(list->Build());
    list->MoveToSeat(list->SeatOfIndex(3) - 10, 100);  // seat 300
    EXPECT_TRUE(list->IsMoving());
    EXPECT_FALSE(scroll->IsEnabled());
    FrameLoop::Step(1);
    EXPECT_FLOAT_EQ(list->GetSeat(), 100);
    FrameLoop::Step(2);
    EXPECT_FLOAT_EQ(list->GetSeat(), 300);
    EXPECT_FALSE(list->IsMoving());
    EXPECT_TRUE(scroll->IsEnabled());
    EXPECT_EQ(ShownIndices(), (std::set<int>{3, 4, 5}));
    // A target within 0.1 is ignored.
    list->MoveToSeat(300.05f);
    EXPECT_FALSE(list->IsMoving());
    // A short list: everything shown, nothing to scroll.
    list->SetItemCount(2);
    EXPECT_FLOAT_EQ(list->GetSeat(), 300);  // the content is not moved by a count change
    list->JumpToSeat(500);
    EXPECT_FLOAT_EQ(list->GetSeat(), 0);
    EXPECT_EQ(ShownIndices(), (std::set<int>{0, 1}));
}

// An extra gap before every gapEvery-th item moves every later item, the content's end and the
// visible range with it.
TEST_F(RecyclingListTest, AGapEveryNItemsShiftsTheLaterItems) {
    list->gapEvery = 3;
    list->gapSize = 15;
    list->SetItemCount(8);
    ASSERT_TRUE(list->Build());
    struct Case {
        int index;
        float seat;
    };
    // 10 + i * 100 + 15 * floor(i / 3)
    for (const Case& c :
         {Case{0, 10}, Case{2, 210}, Case{3, 325}, Case{5, 525}, Case{6, 640}, Case{7, 740}}) {
        SCOPED_TRACE(c.index);
        EXPECT_FLOAT_EQ(list->SeatOfIndex(c.index), c.seat);
    }
    EXPECT_FLOAT_EQ(content->GetSize().x, 740 + 80);
    EXPECT_FLOAT_EQ(list->GetMaxSeat(), 820 - 300);
    // At seat 330 the view is [330, 630): item 2 ends at 290 (gone), item 3 (325..405) is cut
    // but seen, item 6 starts at 640 (not seen).
    list->JumpToSeat(330);
    EXPECT_EQ(list->GetFirstVisible(), 3);
    EXPECT_EQ(list->GetLastVisible(), 5);
    for (int i = 3; i <= 5; ++i) {
        GameObject* o = list->GetItemFor(i);
        ASSERT_NE(o, nullptr);
        EXPECT_NEAR(o->GetComponent<RectTransform>()->GetAnchoredPosition().x, list->SeatOfIndex(i) + 40,
                    1e-3f);
    }
}

// Hooks run in the order find parts, bind events (once per item, when it is made), show data
// (per index given), every frame (UpdateItems, every item made, shown or spare).
TEST_F(RecyclingListTest, ItemHooksRunInOrder) {
    std::vector<std::string> calls;
    list->onFindParts = [&](GameObject& o) { calls.push_back("find " + std::to_string(made)); };
    list->onBindEvents = [&](GameObject& o) { calls.push_back("bind " + std::to_string(made)); };
    list->onUpdateItem = [&](GameObject& o, int index) {
        o.SetName("Item" + std::to_string(index));
        calls.push_back("show " + std::to_string(index));
    };
    list->onItemFrame = [&](GameObject& o) { calls.push_back("frame " + o.GetName()); };
    list->SetItemCount(3);
    ASSERT_TRUE(list->Build());
    list->UpdateItems();
    EXPECT_EQ(calls, (std::vector<std::string>{"find 1", "bind 1", "find 2", "bind 2", "find 3", "bind 3",
                                               "find 4", "bind 4", "show 0", "show 1", "show 2",
                                               "frame Item0", "frame Item1", "frame Item2", "frame Item"}));
}

// InsertAt clamps its index to [0, count]; the items at and after it show their new index.
TEST_F(RecyclingListTest, InsertClampsItsIndexAndReshowsTheLaterItems) {
    list->SetItemCount(2);
    ASSERT_TRUE(list->Build());
    struct Case {
        int asked, used;
        std::vector<int> reshown;
    };
    for (const Case& c : {Case{1 << 30, 2, {2}}, Case{-4, 0, {0, 1, 2}}, Case{1, 1, {1, 2}}}) {
        SCOPED_TRACE(c.asked);
        updates.clear();
        int before = list->GetItemCount();
        EXPECT_EQ(list->InsertAt(c.asked), c.used);
        EXPECT_EQ(list->GetItemCount(), before + 1);
        EXPECT_EQ(updates, c.reshown);
    }
    EXPECT_EQ(ShownIndices(), (std::set<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(content->GetSize().x, 10 + 5 * 80 + 4 * 20);
}

// A jump ends a move still running: the list stays where it jumped and user scrolling is back.
TEST_F(RecyclingListTest, AJumpEndsARunningMove) {
    list->SetItemCount(20);
    ASSERT_TRUE(list->Build());
    list->MoveToSeat(600, 100);
    FrameLoop::Step(2);
    ASSERT_TRUE(list->IsMoving());
    list->JumpToSeat(50);
    EXPECT_FALSE(list->IsMoving());
    EXPECT_TRUE(scroll->IsEnabled());
    FrameLoop::Step(5);
    EXPECT_FLOAT_EQ(list->GetSeat(), 50);
}

}  // namespace
}  // namespace km
