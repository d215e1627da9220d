// The paged carousel lists and the snap list on code-built objects: page bounds, one page per
// step whatever the target, refused presses while a step runs, the drag threshold, and the snap
// stops of a horizontal layout with the lines of its missing parts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "support/EngineTest.h"
#include "ui/list/ScrollRectCenter.h"
#include "ui/list/ScrollView3DUtil.h"
#include "ui/list/ScrollViewListener.h"

namespace {

using km::GameObject;

// Only the horizontal delta is set. The same event serves for begin, drag and end, since the lists
// get those as separate calls and the tests vary nothing but the movement.
km::PointerEvent Moved(float dx) {
    km::PointerEvent e;
    e.phase = km::PointerPhase::Moved;
    e.delta = {dx, 0.0f};
    return e;
}

class PagedListTest : public km::test::EngineTest {
protected:
    // The scene's builder adds nothing, so the objects a test works on are the ones it creates
    // itself.
    void SetUp() override {
        EngineTest::SetUp();
        km::SceneManager::Register("Empty", [](km::Scene&) {});
        km::SceneManager::LoadScene("Empty");
    }
    // At 60 frames a second a quarter-second step lasts 15 frames and a half-second step 30. The
    // frame counts in the tests sit just below and just above these.
    static void Step(int frames = 1) { km::FrameLoop::Step(frames, 1.0 / 60.0); }

    // A carousel of `items` pages, 100 apart, its content at x 0; page changes are recorded.
    ScrollView3DUtil* Carousel(int items) {
        GameObject* root = GameObject::Create("Carousel");
        GameObject* content = GameObject::Create("Content");
        content->GetTransform().SetParent(&root->GetTransform(), false);
        // Each call replaces content_, so X() reads the carousel built last.
        content_ = content;
        ScrollView3DUtil* s = root->AddComponent<ScrollView3DUtil>();
        s->SingleItemWidth = 100.0f;
        s->transContent = content->GetHandle();
        // SetMaxIndex takes the number of pages while MaxIndex holds the last index, so 4 pages
        // give MaxIndex 3.
        s->SetMaxIndex(items);
        // All carousels of one test append to the same pages_, so a test that builds several must
        // clear it between them.
        s->OnPageChange = [this](int page) { pages_.push_back(page); };
        return s;
    }
    float X() const { return content_->GetTransform().GetLocalPosition().x; }
    // Sends a whole drag without stepping a frame. The begin and end deltas are inputs in their
    // own right, and the caller must step afterwards to let a started page change finish.
    static void Drag(km::Component* list, float begin, std::vector<float> moves, float end) {
        list->OnBeginDrag(Moved(begin));
        for (float m : moves)
            list->OnDrag(Moved(m));
        list->OnEndDrag(Moved(end));
    }

    // Not owned, and null until a test sets it through Carousel or by hand. X() must not be called
    // before that.
    GameObject* content_ = nullptr;
    std::vector<int> pages_;
};

TEST_F(PagedListTest, SetIndexActsOnlyInsideThePages) {
    ScrollView3DUtil* s = Carousel(4);
    EXPECT_EQ(s->MaxIndex, 3);
    // With pages 0 to 3, -1 and 4 are the nearest indices outside and 9 lies well beyond. An index
    // outside is ignored rather than clamped, so the content stays put and no page event comes.
    for (int outside : {-1, 4, 9}) {
        s->SetIndex(outside);
        EXPECT_EQ(s->CurIndex, 0) << outside;
    }
    EXPECT_TRUE(pages_.empty());
    EXPECT_FLOAT_EQ(X(), 0.0f);
    s->SetIndex(3);
    EXPECT_EQ(s->CurIndex, 3);
    // Page 3 at 100 a page puts the content at -3 * 100. No frame has been stepped, so a tween
    // would still show 0 here.
    EXPECT_FLOAT_EQ(X(), -300.0f) << "at once, no tween";
    EXPECT_EQ(pages_, std::vector<int>{3});
}

TEST_F(PagedListTest, AButtonStepTakesAQuarterSecondAndRefusesPressesMeanwhile) {
    ScrollView3DUtil* s = Carousel(3);
    s->MoveLeft();
    EXPECT_EQ(s->CurIndex, 0) << "no page before the first";
    // Accepted straight after the refused MoveLeft, so a press with no page to go to does not lock
    // the list.
    s->MoveRight();
    // The index changes when the step starts, while the page event waits for its end. Code that
    // reads CurIndex during a step already sees the new page.
    EXPECT_EQ(s->CurIndex, 1);
    EXPECT_FALSE(s->canMove);
    s->MoveRight();  // refused while the step runs
    EXPECT_EQ(s->CurIndex, 1);
    // 14 frames are 0.233 s and the 2 below make 0.267 s, so the end of the step at 0.25 s is
    // bracketed with a frame to spare on each side.
    Step(14);
    EXPECT_TRUE(pages_.empty());
    Step(2);
    EXPECT_FLOAT_EQ(X(), -100.0f);
    EXPECT_EQ(pages_, std::vector<int>{1});
    EXPECT_TRUE(s->canMove);
    s->MoveRight();
    Step(16);
    s->MoveRight();
    EXPECT_EQ(s->CurIndex, 2) << "no page after the last";
    s->MoveLeft();
    Step(16);
    // Three steps ran and each reported once. The presses refused at either end and during the
    // first step left no entry.
    EXPECT_EQ(pages_, (std::vector<int>{1, 2, 1}));
    EXPECT_FLOAT_EQ(X(), -100.0f);
}

// The largest per-frame movement of a drag must pass 5 pixels; a finger moved left shows the
// next page, moved right the previous one.
TEST_F(PagedListTest, ADragStepsOnePageOnlyPastItsThreshold) {
    // One drag: the page it starts on, the horizontal deltas of its begin, move and end events,
    // and the page expected after it.
    struct Case {
        const char* name;
        int start;
        float begin;
        std::vector<float> moves;
        float end;
        int page;
    };
    // The moves -5 and 5 have a largest size of exactly 5 and do not pass, while -5.01 does. In
    // the last case a move of 30 changes nothing because the begin event had no horizontal
    // movement, whereas a begin of 1 followed by 6 goes back a page.
    const Case cases[] = {
        {"five pixels", 1, -2.0f, {-5.0f, 5.0f}, -1.0f, 1},
        {"just past five", 1, -2.0f, {-5.01f}, -1.0f, 2},
        {"rightward", 1, 1.0f, {6.0f}, 0.0f, 0},
        {"leftward on the last page", 2, -1.0f, {-20.0f}, 0.0f, 2},
        {"rightward on page 0", 0, 1.0f, {20.0f}, 0.0f, 0},
        {"still at its start", 1, 0.0f, {30.0f}, 0.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollView3DUtil* s = Carousel(3);
        s->SetIndex(c.start);
        // SetIndex reports its page too, so that entry is dropped to leave only what the drag
        // causes.
        pages_.clear();
        Drag(s, c.begin, c.moves, c.end);
        // Long enough for a step started by the drag to finish and report its page.
        Step(31);
        EXPECT_EQ(s->CurIndex, c.page);
        EXPECT_EQ(pages_.size(), c.page == c.start ? 0u : 1u);
        // The recorded maximum is back at 0 after refused drags as well as accepted ones. A value
        // left over would let the next small drag pass the threshold.
        EXPECT_FLOAT_EQ(s->maxDeltaX, 0.0f);
    }
    // A single page is both first and last, so neither the button nor a drag in either direction
    // may leave index 0.
    ScrollView3DUtil* one = Carousel(1);
    one->MoveRight();
    Drag(one, -1.0f, {-50.0f}, 0.0f);
    Drag(one, 1.0f, {50.0f}, 0.0f);
    EXPECT_EQ(one->CurIndex, 0);
}

TEST_F(PagedListTest, TheListenerJumpsOnePageTowardsAFarTarget) {
    GameObject* root = GameObject::Create("List");
    GameObject* content = GameObject::Create("Content");
    content->GetTransform().SetParent(&root->GetTransform(), false);
    km::RectTransform* rect = content->AddComponent<km::RectTransform>();
    content->GetTransform().SetLocalPosition({10.0f, 5.0f, 0.0f});
    content_ = content;
    ScrollViewListener* list = root->AddComponent<ScrollViewListener>();
    list->content = rect->GetHandleAs<km::RectTransform>();
    list->SingleItemWidth = 100.0f;
    list->Awake();  // the content was set after creation here
    list->OnPageChange = [this](int page) { pages_.push_back(page); };
    // Awake keeps the content's starting place. Page 1 is then measured from it: 10 - 100 = -90.
    EXPECT_EQ(list->originalPos, glm::vec3(10.0f, 5.0f, 0.0f));

    // The target 3 only gives the direction: from page 0 the list goes to page 1, and reaching
    // page 3 would take further calls.
    list->OnClickToJump(3);
    EXPECT_EQ(list->CurIndex, 1);
    Step(29);
    EXPECT_TRUE(pages_.empty()) << "half a second a step";
    Step(2);
    EXPECT_EQ(pages_, std::vector<int>{1});
    EXPECT_FLOAT_EQ(X(), -90.0f);

    list->SetCurIndex(7);  // no bounds, no event
    EXPECT_EQ(list->CurIndex, 7);
    // The full 7 * 100 comes off the -90 where the content stood, giving -790, and not off the
    // original 10.
    EXPECT_FLOAT_EQ(X(), -790.0f);
    EXPECT_EQ(pages_.size(), 1u);
    list->ResetPosition();
    EXPECT_EQ(content->GetTransform().GetLocalPosition(), glm::vec3(10.0f, 5.0f, 0.0f));
    // ResetPosition restores the place only. The index keeps its value, so a caller that wants
    // page 0 has to set it separately.
    EXPECT_EQ(list->CurIndex, 7);
}

TEST_F(PagedListTest, TheSnapListStopsAtEachChildOfAHorizontalLayout) {
    GameObject* view = GameObject::Create("View");
    // The view stays inactive while it is put together, so the snap list starts up with the
    // content, its layout and all three children in place.
    view->SetActive(false);
    view->AddComponent<km::RectTransform>()->SetSizeDelta({400.0f, 100.0f});
    km::ScrollRect* scroll = view->AddComponent<km::ScrollRect>();
    GameObject* content = GameObject::Create("Content");
    content->GetTransform().SetParent(&view->GetTransform(), false);
    km::RectTransform* contentRect = content->AddComponent<km::RectTransform>();
    contentRect->SetSizeDelta({400.0f, 100.0f});
    content->AddComponent<km::HorizontalLayoutGroup>()->SetSpacing(10.0f);
    for (float w : {100.0f, 100.0f, 150.0f}) {
        GameObject* child = GameObject::Create("Item");
        child->GetTransform().SetParent(&content->GetTransform(), false);
        child->AddComponent<km::RectTransform>()->SetSizeDelta({w, 80.0f});
    }
    scroll->content = contentRect->GetHandleAs<km::RectTransform>();
    ScrollRectCenter* snap = view->AddComponent<ScrollRectCenter>();
    view->SetActive(true);
    ASSERT_EQ(snap->ChildrenPos().size(), 3u);
    // Each stop brings a child's centre to the middle of the 400 wide view. The first is 200 - 50
    // = 150. The next lies 50 + 10 + 50 further on, at 40, and the last 50 + 10 + 75 further, at
    // -95.
    EXPECT_FLOAT_EQ(snap->ChildrenPos()[0], 150.0f);
    EXPECT_FLOAT_EQ(snap->ChildrenPos()[1], 40.0f);
    EXPECT_FLOAT_EQ(snap->ChildrenPos()[2], -95.0f);
    // The content is exactly as wide as the view, so a clamped or elastic scroll rect would pull
    // it back from every one of these stops.
    EXPECT_EQ(scroll->movementType, km::ScrollRect::MovementType::Unrestricted);
    EXPECT_EQ(CountLog("null", km::LogLevel::Error), 0);

    // Equally near to the first two stops: the first wins.
    snap->OnBeginDrag(Moved(0.0f));
    EXPECT_EQ(snap->CurCenterChildItem(), nullptr);
    glm::vec3 p = content->GetTransform().GetLocalPosition();
    // 95 is 55 away from both 150 and 40. Only x is changed, so the height the layout gave is
    // kept.
    p.x = 95.0f;
    content->GetTransform().SetLocalPosition(p);
    snap->OnEndDrag(Moved(0.0f));
    EXPECT_EQ(snap->CurCenterChildIndex(), 0);
    EXPECT_EQ(snap->CurCenterChildItem(), content->GetTransform().GetChild(0)->GetGameObject());
    EXPECT_TRUE(snap->IsCentering());
    // The limit of 120 frames keeps a centring that never ends from hanging the test. The check
    // after the loop tells the two ways out apart.
    for (int i = 0; i < 120 && snap->IsCentering(); ++i)
        Step();
    EXPECT_FALSE(snap->IsCentering());
    EXPECT_NEAR(content->GetTransform().GetLocalPosition().x, 150.0f, 0.01f);
}

TEST_F(PagedListTest, TheSnapListNamesWhatItMisses) {
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<km::RectTransform>();
    // The object is already active, so the missing scroll rect is reported as soon as the
    // component is added.
    ScrollRectCenter* lone = bare->AddComponent<ScrollRectCenter>();
    EXPECT_EQ(CountLog("ScrollRect is null", km::LogLevel::Error), 1);
    EXPECT_TRUE(lone->ChildrenPos().empty());

    GameObject* view = GameObject::Create("View");
    view->SetActive(false);
    view->AddComponent<km::RectTransform>();
    km::ScrollRect* scroll = view->AddComponent<km::ScrollRect>();
    GameObject* content = GameObject::Create("Content");
    content->GetTransform().SetParent(&view->GetTransform(), false);
    scroll->content = content->AddComponent<km::RectTransform>()->GetHandleAs<km::RectTransform>();
    view->AddComponent<ScrollRectCenter>();
    view->SetActive(true);
    // The content has no layout group at all, which gives both lines, once each. The movement type
    // is still Unrestricted afterwards.
    EXPECT_EQ(CountLog("LayoutGroup component is null", km::LogLevel::Error), 1);
    EXPECT_EQ(CountLog("Horizontal ScrollView is using VerticalLayoutGroup", km::LogLevel::Error), 1);
    EXPECT_EQ(scroll->movementType, km::ScrollRect::MovementType::Unrestricted);
}

}  // namespace
