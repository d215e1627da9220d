// The level map over the sample levels with the template's two page layouts: the pages built,
// each cell's state, medal, crown and weapon kind, the marker and the scroll, the cloud, the
// pending currency, touches on cells, and a map dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/store/SharedPrefs.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDump.h"
#include "frame/core/Core.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/Global.h"
#include "menu/carousel/ChallengeManager.h"
#include "menu/map/ChallengeItem.h"
#include "menu/map/MapPage.h"
#include "menu/map/MapView.h"
#include "menu/rating/ToEvaluate.h"
#include "rewards/fly/CurrencyAniCtrl.h"
#include "src/menu/entry/EntryFixture.h"
#include "ui/UIManager.h"
#include "ui/list/ScrollableAreaController.h"

namespace entrytest {
namespace {

// Opens the level map over a short list of rows and checks what it builds from the player's
// progress. Win or BestLevel plays rounds through PlayerProxy to set the best level, and
// Global::currLevel names the level just played, with 0 for none; both have to be set before Show,
// which builds the pages from them. The map turns the list into page records, and a scroller shows
// these in pooled MapPage objects that hold the cells. Touches go through the EventSystem, and a
// tapped cell passes the map's loader on to the entry panel, which ends in the fixture's loaded
// list.
constexpr int kListEnd = 20;

using km::GameObject;
using Strings = std::vector<std::string>;

// Progress and the current level are global, so a test that depends on no level having just been
// played sets Global::currLevel(0) itself.
class MapViewTest : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        // At this scale 1.5 pixels make one canvas unit. The canvas height of 1280 goes into the
        // expected scroll and cloud numbers below.
        ASSERT_TRUE(km::Screen::SetResolution(1080, 1920));  // a 720 x 1280 canvas
        (void)Qel::Data::SharedPrefs::SharedSecret();
        // The rows have to exist before the loop takes their addresses. Each list entry points at
        // the manager's own row, so a test that edits a row there changes the list as well.
        ChallengeManager::instance().InitChallengeData();
        // The first 20 levels stand for the list, which ends at level 20 here.
        for (auto& [id, row] : ChallengeManager::instance().commonChallengeData)
            if (id <= kListEnd) levels.push_back(StageWrapperData{&row, 0, 0});
    }

    static Qel::Data::PlayerProxy* Proxy() {
        return QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
    }
    // Wins levels 1.. with these grades (the last one won is the best level).
    static void Win(const std::vector<ShootPhase>& grades) {
        // ASSERT_NE returns from this helper alone, not from the test that called it.
        auto* proxy = Proxy();
        ASSERT_NE(proxy, nullptr);
        // Grade i belongs to level i + 1, so four grades win levels 1 to 4 and make 4 the best
        // level. Each round is created, given its result and then applied with changeParam, in
        // that order. An empty list plays nothing.
        for (size_t i = 0; i < grades.size(); ++i) {
            proxy->create(1, 100, 100, 100, static_cast<int>(i) + 1, Hand::RightHand, GameMode::Play,
                          GameType::TargetPractice, 0);
            Qel::Data::PlayerShootParam won;
            won.winLose = WinOrLose::Win;
            won.phase = grades[i];
            proxy->shootParam(won);
            proxy->changeParam(GameType::TargetPractice);
        }
    }
    // Wins levels 1 to level with a copper grade. It can't lower the best level: 0 plays no round
    // and leaves earlier progress as it is, so cases in a loop have to run in ascending order.
    static void BestLevel(int level) {
        Win(std::vector<ShootPhase>(static_cast<size_t>(level), ShootPhase::Copper));
    }

    MapView* Open() {
        GameObject* obj = UnPackTemplates::Instantiate("UnPack/Challenge_Map");
        EXPECT_NE(obj, nullptr);
        return obj ? obj->GetComponent<MapView>() : nullptr;
    }
    // Opens the map and shows the sample levels with a worker that records what it loads.
    MapView* Show() {
        // The worker captures the fixture and records the level id, or -1 for an entry without a
        // row, so a wrong entry shows up in loaded instead of crashing the test.
        MapView* map = Open();
        if (!map) return nullptr;
        map->showChallenge(levels, [this](const StageWrapperData& e) {
            loaded.push_back(e.challengeData ? e.challengeData->ID : -1);
        });
        return map;
    }
    static ScrollableAreaController* List(MapView* map) { return map->scroller.Get(); }
    // These are the scroller's data records, one for each page of the map, and not the pooled page
    // objects, of which there can be fewer.
    static const std::vector<std::any>& Pages(MapView* map) { return *List(map)->allCellsData; }
    static const MapPage::PageData& Page(MapView* map, size_t i) {
        // The pointer form of any_cast yields null for another type, so this relies on the record
        // being a MapPage::PageData and on i being in range.
        return *std::any_cast<MapPage::PageData>(&Pages(map)[i]);
    }
    // Searches the map depth first for an active cell with the level's name. Inactive ones are
    // passed over because pages of an earlier pool can still hold cells of the same name. The
    // result is null when no active page holds the level, for example when its page is not in use.
    static ChallengeItem* Cell(MapView* map, int id) {
        const std::string name = "MapItem_" + std::to_string(id);
        ChallengeItem* found = nullptr;
        std::function<void(km::Transform&)> walk = [&](km::Transform& t) {
            // Testing found in the loop condition ends the loops on all levels of the recursion
            // once a cell is found.
            for (int i = 0; i < t.GetChildCount() && !found; ++i) {
                km::Transform* c = t.GetChild(i);
                if (c->GetGameObject()->GetName() == name && c->GetGameObject()->IsActiveInHierarchy())
                    found = c->GetGameObject()->GetComponent<ChallengeItem>();
                else
                    walk(*c);
            }
        };
        walk(map->GetTransform());
        return found;
    }
    static bool Playing(ChallengeItem* c, const char* clip) { return c->ani.Get()->IsPlaying(clip); }
    static bool PlayingAny(ChallengeItem* c) {
        return Playing(c, ChallengeItem::kUnlockAni) || Playing(c, ChallengeItem::kCrownAni);
    }
    // The background's sprite name tells the cell's state, such as btn_curr; a dash means that
    // there is no sprite.
    static std::string StateSprite(ChallengeItem* c) {
        const km::SpriteRef& s = c->Bg.Get()->GetSprite();
        return s ? s->name : "-";
    }
    static std::string SpriteOf(const km::Handle<km::Image>& img) {
        const km::SpriteRef& s = img.Get()->GetSprite();
        return s ? s->name : "-";
    }
    // A real tap at the centre of the cell's button.
    static void Tap(ChallengeItem* c) {
        const glm::vec3 centre =
            c->btn.Get()->GetGameObject()->GetComponent<km::RectTransform>()->GetWorldCenter();
        // Both phases share pointer id 1 and the same point with no frame between them, so the
        // touch counts as a tap and not as a drag.
        km::EventSystem::Process(1, km::PointerPhase::Began, {centre.x, centre.y});
        km::EventSystem::Process(1, km::PointerPhase::Ended, {centre.x, centre.y});
    }
    static int Dollars() { return corvane::Player::instance().dollars(); }

    std::vector<StageWrapperData> levels;
    std::vector<int> loaded;
};

// Pages are filled whole, five cells each: a best level of 2 gives three pages with 15 entries. At
// 18 the list of 20 is used up, so the map ends at four pages.
TEST_F(MapViewTest, PagesAreStartedUpToTheBoundAndTheLastOneIsFull) {
    struct Case {
        int best;
        size_t pages;
        size_t entries;
    };
    for (Case c : {Case{0, 2, 10}, Case{2, 3, 15}, Case{18, 4, 20}}) {
        SCOPED_TRACE(c.best);
        BestLevel(c.best);
        MapView* map = Show();
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(Pages(map).size(), c.pages);
        size_t entries = 0;
        for (size_t i = 0; i < c.pages; ++i) {
            const MapPage::PageData& p = Page(map, i);
            // The two layouts alternate, so pages 0 and 2 use the first and pages 1 and 3 the
            // second. The road belongs to even pages except page 0, which here leaves page 2
            // alone.
            EXPECT_EQ(p.BgIndex, static_cast<int>(i % 2));
            EXPECT_EQ(p.ShowRoad, i != 0 && i % 2 == 0);
            EXPECT_EQ(p.ItemsData.size(), 5u) << "page " << i;
            entries += p.ItemsData.size();
        }
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(map->PAGE_HEIGHT, 1000.0f);
        EXPECT_EQ(map->itemsPos.size(), 2u);
        EXPECT_EQ(List(map)->GetContentSize().y, 1000.0f * static_cast<float>(c.pages));
        EXPECT_EQ(map->contentHeight, 1000.0f * static_cast<float>(c.pages));
        // The root of the layouts is looked up after a frame, so that its destruction has had time
        // to take effect.
        Step();
        EXPECT_EQ(GameObject::Find("MapItsmsPosRoot"), nullptr)
            << "the layouts are read once, their root destroyed";
        GameObject::Destroy(map->GetGameObject());
        Step();
    }
}

TEST_F(MapViewTest, EachPageShowsItsRoadAndLayoutBackground) {
    BestLevel(18);
    MapView* map = Show();
    ASSERT_NE(map, nullptr);
    ScrollableAreaController* list = List(map);
    // With pages 1000 high and a view of 1280, this offset shows the heights 1500 to 2780.
    list->setContentAnchoredPosition({0.0f, -1500.0f, 0.0f});  // pages 1 and 2 in view
    Step();
    int checked = 0;
    for (const auto& h : list->cellsInUse) {
        auto* page = dynamic_cast<MapPage*>(h.Get());
        ASSERT_NE(page, nullptr);
        const auto* data = std::any_cast<MapPage::PageData>(&page->dataObject);
        // A pooled page that holds no page record gives null here and is skipped.
        if (!data) continue;
        SCOPED_TRACE(page->DataIndex());
        EXPECT_EQ(page->Road.Get()->IsActiveSelf(), data->ShowRoad);
        for (size_t i = 0; i < page->mContent.size(); ++i)
            EXPECT_EQ(page->mContent[i].Get()->IsActiveSelf(), static_cast<int>(i) == data->BgIndex);
        EXPECT_EQ(page->items.size(), 5u);
        EXPECT_EQ(page->GetTransform().GetLocalPosition().y, 1000.0f * static_cast<float>(page->DataIndex()));
        ++checked;
    }
    // Makes sure that the loop has really checked pages. Three hold data: the two in view and one
    // more from the pool.
    EXPECT_EQ(checked, 3);
}

// The first show destroys the root of the layouts, so the second has to use the positions it kept
// in itemsPos. The best level rises from 4 to 9 in between, which takes the map from three pages
// to four.
TEST_F(MapViewTest, ASecondShowKeepsTheLayoutsAndBuildsAFurtherPool) {
    BestLevel(4);
    MapView* map = Show();
    ASSERT_NE(map, nullptr);
    Step();
    BestLevel(9);
    map->showChallenge(levels, nullptr);
    EXPECT_EQ(map->itemsPos.size(), 2u);
    EXPECT_EQ(Pages(map).size(), 4u);
    Step();
    // Counts all page objects under the content, active or not, because the first pool stays there
    // switched off.
    const km::Transform& content = List(map)->content.Get()->GetTransform();
    int pages = 0, shown = 0;
    for (int i = 0; i < content.GetChildCount(); ++i) {
        GameObject* o = content.GetChild(i)->GetGameObject();
        if (!o->GetComponent<MapPage>()) continue;
        ++pages;
        shown += o->IsActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(pages, 6) << "two pools of three pages";
    EXPECT_EQ(shown, 3);
    // Level 10 follows the best level 9. Cell() has to pass over the inactive first pool to reach
    // the cell that is shown.
    EXPECT_EQ(StateSprite(Cell(map, 10)), "btn_curr");
}

// One won level for each grade, then the next level and the later ones. With no level just played,
// it is the next level's cell, 5, that plays the unlock clip.
TEST_F(MapViewTest, CellsShowTheirStateMedalCrownAndWeaponKind) {
    Global::currLevel(0);
    Win({ShootPhase::Crown, ShootPhase::Gold, ShootPhase::Silver, ShootPhase::Copper});
    ASSERT_EQ(Proxy()->maxlevel(), 4);
    MapView* map = Show();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->mLevelText.Get()->GetText(), "5");

    // A crown swaps the common group for the crown group, which has its own number text and weapon
    // picture.
    ChallengeItem* crowned = Cell(map, 1);
    ASSERT_NE(crowned, nullptr);
    EXPECT_TRUE(crowned->go_Crown.Get()->IsActiveSelf());
    EXPECT_FALSE(crowned->go_Common.Get()->IsActiveSelf());
    EXPECT_EQ(crowned->text_Crown.Get()->GetText(), "1");
    EXPECT_EQ(SpriteOf(crowned->levelInfoCrown), "riflt_crown");
    EXPECT_TRUE(crowned->btn.Get()->interactable);

    const char* medals[] = {"medal_gold", "medal_silver"};
    for (int id = 2; id <= 3; ++id) {
        SCOPED_TRACE(id);
        ChallengeItem* c = Cell(map, id);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->go_Common.Get()->IsActiveSelf());
        EXPECT_EQ(StateSprite(c), "btn_Pass");
        EXPECT_EQ(SpriteOf(c->Medal), medals[id - 2]);
        EXPECT_EQ(c->Medal.Get()->GetAlpha(), 1.0f);
        EXPECT_TRUE(c->btn.Get()->interactable) << "a passed common level can be replayed";
        EXPECT_FALSE(PlayingAny(c));
    }
    // Level 4 is a Time level: its passed cell is in the time group, with no medal and no tap.
    ChallengeItem* timed = Cell(map, 4);
    ASSERT_NE(timed, nullptr);
    EXPECT_TRUE(timed->go_Time.Get()->IsActiveSelf());
    EXPECT_FALSE(timed->go_Common.Get()->IsActiveSelf());
    EXPECT_EQ(StateSprite(timed), "btn_Pass_time");
    EXPECT_FALSE(timed->btn.Get()->interactable);
    ChallengeItem* next = Cell(map, 5);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(StateSprite(next), "btn_curr");
    EXPECT_TRUE(Playing(next, ChallengeItem::kUnlockAni));
    EXPECT_EQ(SpriteOf(next->levelInfoImg), "weapon_common");
    EXPECT_EQ(next->Medal.Get()->GetAlpha(), 0.0f) << "no grade, no medal";
    for (int id = 6; id <= 10; ++id) {
        SCOPED_TRACE(id);
        ChallengeItem* c = Cell(map, id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(StateSprite(c), "btn_later");
        // Level 6 is fitted with the shotgun, the others with the rifle.
        EXPECT_EQ(SpriteOf(c->levelInfoImg), id == 6 ? "weapon_sprayer_black" : "weapon_common_black");
        EXPECT_FALSE(c->btn.Get()->interactable);
        EXPECT_EQ(c->text_Common.Get()->GetText(), std::to_string(id));
    }
}

// The current level is 5 while the best is 4, so cell 4 plays instead of cell 5: the crown clip if
// its grade is a crown, the unlock clip otherwise. The second case wins the same four levels
// again, which raises level 4 from silver to crown and leaves the best level at 4.
TEST_F(MapViewTest, AfterPlayingTheNextLevelTheCellBeforeItPlaysItsClip) {
    struct Case {
        const char* name;
        ShootPhase grade4;
        const char* clip;
    };
    for (Case c : {Case{"passed", ShootPhase::Silver, ChallengeItem::kUnlockAni},
                   Case{"crowned", ShootPhase::Crown, ChallengeItem::kCrownAni}}) {
        SCOPED_TRACE(c.name);
        Win({ShootPhase::Gold, ShootPhase::Gold, ShootPhase::Gold, c.grade4});
        Global::currLevel(5);
        MapView* map = Show();
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(Playing(Cell(map, 4), c.clip));
        EXPECT_FALSE(PlayingAny(Cell(map, 5))) << "the cell of the level just played plays nothing";
        EXPECT_FALSE(PlayingAny(Cell(map, 3)));
        GameObject::Destroy(map->GetGameObject());
        Step();
    }
}

TEST_F(MapViewTest, APassedTimeLevelShowsItsNumberOpenAndTakesNoTap) {
    // The list holds the level manager's rows.
    ChallengeManager::instance().commonChallengeData.at(3).ConstraintType = 1;
    // Level 3 will be passed and level 6 still to come, so both looks of a time cell are covered.
    // The rows are edited before Show, which builds the cells from them.
    ChallengeManager::instance().commonChallengeData.at(6).ConstraintType = 1;
    BestLevel(4);
    Global::currLevel(0);
    MapView* map = Show();
    ASSERT_NE(map, nullptr);
    Step();
    ChallengeItem* timed = Cell(map, 3);
    ASSERT_NE(timed, nullptr);
    EXPECT_TRUE(timed->go_Time.Get()->IsActiveSelf());
    EXPECT_FALSE(timed->go_Common.Get()->IsActiveSelf());
    EXPECT_TRUE(timed->text_time_open.Get()->IsEnabled());
    EXPECT_EQ(timed->text_time_open.Get()->GetText(), "3");
    EXPECT_FALSE(timed->text_Time.Get()->IsEnabled());
    EXPECT_EQ(StateSprite(timed), "btn_Pass_time");
    EXPECT_EQ(StateSprite(Cell(map, 6)), "btn_later_time");
    ChallengeItem* level4 = Cell(map, 4);  // a Time level in the content itself
    ASSERT_NE(level4, nullptr);
    EXPECT_TRUE(level4->go_Time.Get()->IsActiveSelf());
    EXPECT_FALSE(level4->go_Common.Get()->IsActiveSelf());
    // The tap on the time cell must leave both the trace and the current level alone. The same tap
    // on cell 2 then opens the panel, which shows that Tap does reach a cell and that the first
    // result is no accident.
    Clear();
    Tap(timed);
    Step();
    EXPECT_EQ(Lines("ui open"), Strings{});
    EXPECT_EQ(Global::currLevel(), 0);
    Tap(Cell(map, 2));  // a passed common level next to it
    Step();
    EXPECT_EQ(Lines("ui open"), Strings{"ui open LeveLEnterInfo(Clone)"});
    EXPECT_EQ(Global::currLevel(), 2);
}

// The marker stands at the next level's cell, moved by (-5, 2): a cell at (-250, 850) puts it at
// (-255, 852). The content scrolls until that cell is a third of the screen up, so a cell at 850
// gives -(850 - 426.67) = -423.33.
TEST_F(MapViewTest, TheMarkerStandsOverTheNextLevelAndTheMapScrollsToIt) {
    const float H = 1280.0f;
    struct Case {
        const char* name;
        int best;  // ascending: the best level only rises
        int current;
        glm::vec2 marker;
        float scroll;  // the content's y
    };
    // At height 300 the cell is already below a third of the screen, so the scroll stays at 0.
    // Just after a level was played the content starts a third of the screen higher, at 3.33
    // instead of -423.33. Level 26 has no cell in the list, so the marker falls back to the origin
    // plus its offset.
    const Case cases[] = {
        {"low on the screen", 1, 0, {95.0f, 302.0f}, 0.0f},
        {"next on page 0", 4, 0, {-255.0f, 852.0f}, -(850.0f - H / 3.0f)},
        {"just played", 4, 5, {-255.0f, 852.0f}, H / 3.0f - (850.0f - H / 3.0f)},
        {"next on page 1", 7, 0, {-255.0f, 1502.0f}, -(1500.0f - H / 3.0f)},
        {"beyond the list", 25, 0, {-5.0f, 2.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BestLevel(c.best);
        Global::currLevel(c.current);
        MapView* map = Show();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->CurLevelSign.Get()->GetAnchoredPosition(), c.marker);
        EXPECT_NEAR(List(map)->getContentAnchoredPosition().y, c.scroll, 0.01f);
        km::ClipPlayer* sign = map->CurLevelSign.Get()->GetGameObject()->GetComponent<km::ClipPlayer>();
        EXPECT_TRUE(sign->IsPlaying(MapView::kSignShow));
        // 36 frames are enough for the show clip to end and the jump clip to take over.
        Seconds(0.6);
        EXPECT_TRUE(sign->IsPlaying(MapView::kSignJump));
        GameObject::Destroy(map->GetGameObject());
        Step();
    }
}

// Two pages make the map 2000 high. Pulled down by 1000 it ends at 1000 on a screen of 1280, so
// the cloud has to be 280 high and hang 280 below its anchor.
TEST_F(MapViewTest, TheCloudFillsTheGapAboveTheMapsEnd) {
    BestLevel(0);
    MapView* map = Show();
    ASSERT_NE(map, nullptr);
    Step();
    km::RectTransform* cloud = map->Cloud.Get();
    EXPECT_FALSE(cloud->GetGameObject()->IsActiveSelf()) << "the map reaches past the screen's top";
    List(map)->setContentAnchoredPosition({0.0f, -1000.0f, 0.0f});  // pulled past its end
    Step();
    EXPECT_TRUE(cloud->GetGameObject()->IsActiveSelf());
    EXPECT_NEAR(cloud->GetSize().y, 1280.0f + 1000.0f - 2000.0f, 0.01f);
    EXPECT_NEAR(cloud->GetAnchoredPosition().y, -280.0f, 0.01f);
    // The content settles back within its limits, where the map's end is no longer below the top
    // of the screen.
    Seconds(2);  // the elastic pull brings the map back
    EXPECT_FALSE(cloud->GetGameObject()->IsActiveSelf());
}

// Page 0 uses Layout0 and page 1 uses Layout1. Without positions in Layout1 one page is still
// built; without those in Layout0 there is none, and the building stops at the first error.
TEST_F(MapViewTest, ALayoutWithoutPositionsStopsThePagesWithOneErrorLine) {
    struct Case {
        const char* emptied;
        size_t pages;
    };
    for (Case c : {Case{"Layout1", 1}, Case{"Layout0", 0}}) {
        SCOPED_TRACE(c.emptied);
        ClearLog();
        BestLevel(0);
        // Open and not Show, because the layout has to be emptied after the map is instantiated
        // and before showChallenge reads it.
        MapView* map = Open();
        ASSERT_NE(map, nullptr);
        km::Transform* layout = map->MapItsmsPosRoot.Get()->GetTransform().Find(c.emptied);
        ASSERT_NE(layout, nullptr);
        // The destroy has to be immediate: the loop waits for the child count to fall, and no
        // frame runs inside it to carry out a deferred one.
        while (layout->GetChildCount() > 0)
            GameObject::DestroyImmediate(layout->GetChild(0)->GetGameObject());
        map->showChallenge(levels, nullptr);
        EXPECT_EQ(Pages(map).size(), c.pages);
        EXPECT_EQ(CountLog("holds no cell position"), 1);
        GameObject::Destroy(map->GetGameObject());
        Step();
    }
}

// Follows 60 pending coins through time. After 0.1 s the current level is already back at 0 but
// nothing is credited; by 0.3 s the money is added, the pending amount cleared and the player
// saved; at 0.55 s the coin icon is in flight, and a second later it is hidden at the counter.
TEST_F(MapViewTest, TheCellOfTheLevelJustPlayedCreditsThePendingCurrency) {
    GameObject* counter = GameObject::Create("Counter");
    counter->GetTransform().SetPosition({700.0f, 1800.0f, 0.0f});
    GameObject* icon = GameObject::Create("CoinIcon");
    // Starts hidden, so that its becoming active shows that the flight has begun.
    icon->SetActive(false);
    auto* ctrl = GameObject::Create("CurrencyAni")->AddComponent<CurrencyAniCtrl>();
    ctrl->mCoins = {icon->GetHandle()};
    ctrl->mTransCoin = counter->GetHandle();
    BestLevel(4);
    // The pending amount and the current level are set before Show. Level 5 over a best level of 4
    // is the state in which the map treats a level as just played.
    UIManager::TempCoins(60);
    Global::currLevel(5);
    const int before = Dollars();
    MapView* map = Show();
    ASSERT_NE(map, nullptr);
    ChallengeItem* played = Cell(map, 4);
    ASSERT_NE(played, nullptr);
    Clear();
    Seconds(0.1);
    EXPECT_EQ(Global::currLevel(), 0);
    EXPECT_EQ(Dollars(), before);
    Seconds(0.2);
    EXPECT_EQ(Dollars(), before + 60);
    EXPECT_EQ(UIManager::TempCoins(), 0);
    const Strings saves = Lines("save");
    EXPECT_NE(std::find(saves.begin(), saves.end(), "save player.bin"), saves.end());
    EXPECT_FALSE(icon->IsActiveSelf());
    Seconds(0.25);
    EXPECT_TRUE(icon->IsActiveSelf()) << "the coin flies once the popup, 0.2 s after the credit, has played";
    Seconds(1);
    EXPECT_FALSE(icon->IsActiveSelf());
    EXPECT_EQ(icon->GetTransform().GetPosition(), counter->GetTransform().GetPosition());
}

// Follows the loader from the map through the cell to the entry panel. The tap sets the current
// level and opens the panel; pressing play calls the map's worker with the row of level 5, and the
// panel is gone within half a second.
TEST_F(MapViewTest, ATapOpensTheEntryPanelWithTheMapsLoader) {
    BestLevel(4);
    Global::currLevel(0);
    MapView* map = Show();
    ASSERT_NE(map, nullptr);
    Step();
    ChallengeItem* cell = Cell(map, 5);
    ASSERT_NE(cell, nullptr);
    Clear();
    Tap(cell);
    EXPECT_EQ(Global::currLevel(), 5);
    EXPECT_EQ(Lines("ui open"), Strings{"ui open LeveLEnterInfo(Clone)"});
    GameObject* panelObj = GameObject::Find("LeveLEnterInfo(Clone)");
    ASSERT_NE(panelObj, nullptr);
    EnterViewPanel* panel = panelObj->GetComponent<EnterViewPanel>();
    Step();
    ASSERT_TRUE(Press(panel->btnPlay));
    Seconds(0.5);
    EXPECT_EQ(loaded, std::vector<int>{5});
    EXPECT_EQ(GameObject::Find("LeveLEnterInfo(Clone)"), nullptr);
}

// When the tapped level equals the assessment level, the rating prompt opens in place of the entry
// panel and keeps the cell in item. Pressing later then opens the entry panel for that same level,
// so the tap is not lost.
TEST_F(MapViewTest, ThePromptLevelsCellOpensTheRatingPromptFirst) {
    BestLevel(4);
    Global::currLevel(0);
    Global::assessmentLevel(5);
    MapView* map = Show();
    ASSERT_NE(map, nullptr);
    Step();
    ChallengeItem* cell = Cell(map, 5);
    ASSERT_NE(cell, nullptr);
    Clear();
    Tap(cell);
    EXPECT_EQ(Lines("ui open"), Strings{"ui open EvaluationOfPromptNew(Clone)"});
    GameObject* promptObj = GameObject::Find("EvaluationOfPromptNew(Clone)");
    ASSERT_NE(promptObj, nullptr);
    ToEvaluate* prompt = promptObj->GetComponent<ToEvaluate>();
    EXPECT_EQ(prompt->item.Get(), cell);
    Step();
    // Drops the prompt's own opening line, so that the next check sees just what the later button
    // opens.
    Clear();
    ASSERT_TRUE(Press(prompt->btn_later));
    EXPECT_EQ(Lines("ui open"), Strings{"ui open LeveLEnterInfo(Clone)"});
    EnterViewPanel* panel = GameObject::Find("LeveLEnterInfo(Clone)")->GetComponent<EnterViewPanel>();
    ASSERT_TRUE(panel->mWrapperData().has_value());
    EXPECT_EQ(panel->mWrapperData()->challengeData->ID, 5);
}

// The effects are checked straight after each pointer phase, without a frame, so the cell has to
// apply and undo them in the pointer handlers themselves.
TEST_F(MapViewTest, PointerDownAndUpScaleTheButtonAndLightIt) {
    BestLevel(4);
    MapView* map = Show();
    ASSERT_NE(map, nullptr);
    Step();
    ChallengeItem* cell = Cell(map, 3);
    ASSERT_NE(cell, nullptr);
    const glm::vec3 centre =
        cell->btn.Get()->GetGameObject()->GetComponent<km::RectTransform>()->GetWorldCenter();
    km::EventSystem::Process(1, km::PointerPhase::Began, {centre.x, centre.y});
    EXPECT_EQ(cell->btn.Get()->GetTransform().GetLocalScale(), glm::vec3(1.05f));
    EXPECT_TRUE(cell->OnClicklight.Get()->IsEnabled());
    km::EventSystem::Process(1, km::PointerPhase::Ended, {centre.x, centre.y});
    EXPECT_EQ(cell->btn.Get()->GetTransform().GetLocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(cell->OnClicklight.Get()->IsEnabled());
}

// The pointer goes down on a button, so the drag must reach the scroller through the cell. Ten
// moves of 20 make 200 in all; the check asks for just over 50, which leaves room for the drag
// threshold and the canvas scale.
TEST_F(MapViewTest, ADragThatStartsOnACellScrollsTheMap) {
    BestLevel(4);
    MapView* map = Show();
    ASSERT_NE(map, nullptr);
    Step();
    ChallengeItem* cell = Cell(map, 3);
    ASSERT_NE(cell, nullptr);
    const float y0 = List(map)->getContentAnchoredPosition().y;
    const glm::vec3 centre =
        cell->btn.Get()->GetGameObject()->GetComponent<km::RectTransform>()->GetWorldCenter();
    km::EventSystem::Process(1, km::PointerPhase::Began, {centre.x, centre.y});
    for (int i = 1; i <= 10; ++i) {
        km::EventSystem::Process(1, km::PointerPhase::Moved,
                                 {centre.x, centre.y - 20.0f * static_cast<float>(i)});
        Step();
    }
    km::EventSystem::Process(1, km::PointerPhase::Ended, {centre.x, centre.y - 200.0f});
    EXPECT_LT(List(map)->getContentAnchoredPosition().y, y0 - 50.0f);
    // A tap on cell 3 would have set the current level to 3.
    EXPECT_EQ(Global::currLevel(), 0) << "a drag is no tap";
}

TEST_F(MapViewTest, TheMapDumpListsEachCellWithItsNumberAndState) {
    BestLevel(4);
    Global::currLevel(0);
    MapView* map = Show();
    ASSERT_NE(map, nullptr);
    Step();
    const std::string dump = km::UiDump::DumpObject(*map->GetGameObject());
    for (int id = 1; id <= 10; ++id) {
        SCOPED_TRACE(id);
        const char* state = id == 4   ? "btn_Pass_time"
                            : id < 4  ? "btn_Pass"
                            : id == 5 ? "btn_curr"
                                      : "btn_later";
        // The trailing space keeps the search for level 1 from stopping at MapItem_10.
        const size_t at = dump.find("MapItem_" + std::to_string(id) + " ");
        ASSERT_NE(at, std::string::npos);
        // Cuts out the text from this cell to the next one. For the last cell find returns npos,
        // and the huge length that results makes substr take the rest of the dump.
        const std::string cell = dump.substr(at, dump.find("MapItem_", at + 1) - at);
        // The space after the sprite name matters here too: without it btn_Pass would also match
        // btn_Pass_time.
        EXPECT_NE(cell.find(std::string("image(sprite=") + state + " "), std::string::npos) << cell;
        EXPECT_NE(cell.find("text(\"" + std::to_string(id) + "\")"), std::string::npos) << cell;
    }
}

}  // namespace
}  // namespace entrytest
