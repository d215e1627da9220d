// The dungeon map screen over the project's content and tables, with the wall clock injected
// (it moves with real time, and a test may make it jump) and the player record set by each test:
// renewal and both countdowns, a won cell applied at opening, the boss award box, the passed
// map, drags of the map, the gun strip, the cell views by state and kind and their touches, and
// the bullet refills.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "engine/events/Messenger.h"
#include "engine/input/Screen.h"
#include "engine/scene/Events.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/util/UtilitySources.h"
#include "modes/dungeon/DungonBulletsPanel.h"
#include "modes/dungeon/DungonCellController.h"
#include "modes/dungeon/DungonController.h"
#include "modes/dungeon/DungonManager.h"
#include "modes/dungeon/DungonOpenTimeController.h"
#include "modes/dungeon/DungonOwnWeaponItemCtrl.h"
#include "src/battle/BattleFixture.h"

namespace battletest {
namespace {

using corvane::Player;
namespace pb = corvane::data;

// The wall clock's start, half a second into a second so that whole seconds turn over between
// frames.
constexpr double kBase = 1800000000.5;
// The whole second in which each test starts. Period starts are stored as int32 whole seconds, so
// a renewal on the first frames writes 1800000000 even though the clock already reads about
// 1800000000.5.
constexpr int32_t kStart = 1800000000;
// Expected when the label is written at opening or right after a renewal. The once-a-second ticks
// write an ASCII colon instead, so checks made after a tick spell out the whole text rather than
// use this prefix.
const std::string kFullColon = "Expirte Time\xEF\xBC\x9A";

class DungonScreenTest : public BattleTest {
protected:
    // The base set-up runs first, then the screen size, the clock and the draws are put in place,
    // all before a test opens a screen that reads them.
    void SetUp() override {
        BattleTest::SetUp();
        km::Screen::SetResolution(1080, 1920);
        // The function reads base_ on every call, so a test that adds to base_ moves the wall
        // clock from the next read on, while frame time goes on as before. It captures the fixture
        // and must not be called after the fixture is gone.
        corvane::UtilitySources::SetWallClock([this] { return base_ + km::Time::RealTime(); });
        // The lowest value of every draw: the first level of a kind, the first award candidate.
        corvane::UtilitySources::SetIntDraw([](int32_t min, int32_t) { return min; });
    }
    static Player& P() { return Player::instance(); }
    static DungonManager& M() { return DungonManager::Instance(); }
    // Built on kBase, not base_: once a test has moved base_, this lags behind the wall clock the
    // screen sees by the size of that jump. Use it before a jump, or in tests that make none. The
    // cast drops the fraction.
    static int32_t Now() { return static_cast<int32_t>(kBase + km::Time::RealTime()); }

    // A running period on map 1 that started `age` seconds ago, the player standing on `stand`.
    static void Period(int32_t age, int32_t stand = 1) {
        // The scope needs a name so that it lives to the end of the function and all four setters
        // run inside it.
        Player::WriteScope batch(P());
        P().SetDungonRound(1);
        P().SetDungonMapID(1);
        // A period lasts 48 hours, 172800 s. An age of 100 leaves 172700 s, so opening keeps the
        // period; an age of 172800 or more makes opening renew it.
        P().SetDungonRefreshTime(Now() - age);
        P().SetDungonStandInfoID(stand);
    }
    // Exactly these weapons owned, and no dungeon guns.
    static void Own(const std::vector<int32_t>& ids) {
        // Earlier weapons are cleared first, so a second pass of a loop does not inherit a gun won
        // in the first.
        auto weapons = P().weapons();
        weapons.Clear();
        for (int32_t id : ids)
            weapons.Set(id, pb::WeaponState::Own);
        // Emptied so that no gun of an earlier period stays in the list; opening the map enters
        // the owned weapons again.
        P().GetDungonBullets().Clear();
    }
    // Opens the map and runs its first frame.
    DungonController* Open() {
        km::GameObject* obj = UnPackTemplates::Instantiate("Prefabs/UI/DungonCanvas");
        if (!obj) return nullptr;
        // One frame lets the controller build its cells, strip and label before a test looks at
        // them. A test that needs a certain player record has to set it before calling Open.
        Step();
        return obj->GetComponent<DungonController>();
    }
    static std::string Label(const DungonController* c) { return c->expiredTime.Get()->GetText(); }
    // An empty handle counts as inactive. Only the object's own switch is read, so an object under
    // a hidden parent can still count as active.
    static bool Active(const km::Handle<km::GameObject>& h) { return h.Get() && h.Get()->IsActiveSelf(); }
    static bool Active(const km::Handle<km::Image>& h) {
        return h.Get() && h.Get()->GetGameObject()->IsActiveSelf();
    }
    // Throws when the cell is not in the dictionary. Broken cells are removed from it, so tests
    // look for those with count() instead.
    static DungonCellState State(int32_t id) { return M().GetDungonDict().at(id).state; }
    // Returns the children in sibling order, which is the strip's order from the left. Each item
    // is named after its weapon id, so the result compares directly with GunNames().
    static std::vector<std::string> StripNames(const DungonController* c) {
        std::vector<std::string> names;
        km::Transform& t = c->gunParent.Get()->GetGameObject()->GetTransform();
        for (int i = 0; i < t.GetChildCount(); ++i)
            names.push_back(t.GetChild(i)->GetGameObject()->GetName());
        return names;
    }
    // Keeps the order of the player's record, so comparing it with StripNames() checks the order
    // of the guns as well as which ones are there.
    static std::vector<std::string> GunNames() {
        std::vector<std::string> names;
        for (const auto& e : P().Info().dungonbullets())
            names.push_back(std::to_string(e.key()));
        return names;
    }
    // Drops the first word of each trace line and matches the start of the rest, so "sound" counts
    // every sound while "sound UI_BUTTON" counts one kind. A line without a space is matched
    // whole, because npos + 1 wraps to 0.
    int CountLines(const std::string& prefix) const {
        int n = 0;
        for (const std::string& l : Trace())
            if (l.substr(l.find(' ') + 1).starts_with(prefix)) ++n;
        return n;
    }
    // Whole frames of 1/60 s covering `s` seconds, one more so that a due second has passed.
    static void StepSeconds(double s) { Step(static_cast<int>(s * 60.0 + 0.5) + 1); }

    // Added to by tests to imitate time spent away from the app: the wall clock jumps but no
    // frames run.
    double base_ = kBase;
};

// With no period stored, opening starts round 1 on map 1 and stamps the current second. The
// countdown is then worked out from that stamp and the wall clock, not by taking one off per tick,
// which is what the jump in the middle shows.
TEST_F(DungonScreenTest, AFirstOpeningRenewsAndTheCountdownFollowsTheWallClock) {
    DungonController* c = Open();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(P().GetDungonRound(), 1);
    EXPECT_EQ(P().GetDungonMapID(), 1);
    EXPECT_EQ(P().GetDungonRefreshTime(), kStart);
    EXPECT_EQ(Label(c), kFullColon + "48:00:00");
    // The player stands on cell 1. Its direct neighbours 2 and 3 can be chosen, and the cells one
    // step further on can only be seen.
    for (int32_t id : {2, 3})
        EXPECT_EQ(State(id), DungonCellState::Select) << id;
    for (int32_t id : {4, 5})
        EXPECT_EQ(State(id), DungonCellState::CanSee) << id;
    ASSERT_EQ(c->cellList.size(), 10u);
    EXPECT_EQ(c->CellView(3)->GetGameObject()->GetName(), "Cell_3");
    // The first cell is drawn over every later one.
    EXPECT_GT(c->CellView(1)->GetTransform().GetSiblingIndex(),
              c->CellView(2)->GetTransform().GetSiblingIndex());
    EXPECT_GT(c->CellView(2)->GetTransform().GetSiblingIndex(),
              c->CellView(10)->GetTransform().GetSiblingIndex());
    // The start cell lies below the centre: the map stays where it is.
    EXPECT_EQ(c->cellParent.Get()->GetAnchoredPosition().y, 0.0f);
    EXPECT_EQ(StripNames(c), GunNames());

    // This runs 61 frames. With the one from Open the clock stands at about .53 of the next
    // second, so exactly one whole second has passed since the stamp.
    StepSeconds(1.0);
    EXPECT_EQ(Label(c), "Expirte Time:47:59:59");
    // The app was away for an hour: the next tick shows an hour less, not one second less.
    base_ += 3600.0;
    StepSeconds(1.0);
    // By now 3600 s of jump and 2 whole seconds of frames have passed: 172800 - 3602 = 169198 s,
    // which is 46:59:58.
    EXPECT_EQ(Label(c), "Expirte Time:46:59:58");
}

TEST_F(DungonScreenTest, AnOldPeriodRenewsAtOpeningOrWhenItsLastSecondRunsOut) {
    struct Case {
        int32_t age;
        bool renewsAtOpening;
        const char* label;
    };
    // The two ages lie on either side of the limit. At 172800 s nothing is left and opening
    // renews; at 172799 s one second is left, so the renewal has to come from the countdown while
    // the map is open.
    for (const Case k : {Case{172800, true, "48:00:00"}, Case{172799, false, "00:00:01"}}) {
        SCOPED_TRACE(k.age);
        Own({1, 23, 82});
        Period(k.age);
        // A gun the player does not own: a renewal drops it from the guns and the strip.
        P().SetDungonBullet(62, 4);
        DungonController* c = Open();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(P().GetDungonRound(), k.renewsAtOpening ? 2 : 1);
        EXPECT_EQ(Label(c), kFullColon + k.label);
        if (!k.renewsAtOpening) {
            // The three owned weapons plus gun 62, which stays because no renewal has dropped it
            // yet.
            EXPECT_EQ(StripNames(c).size(), 4u);
            StepSeconds(1.0);
            EXPECT_EQ(P().GetDungonRound(), 2) << "renewed while open";
            // The clock started half a second into a second, so the turn falls in the middle of
            // the 61 frames. The renewal and this check therefore fall in the same whole second,
            // and the label still shows the full 48 hours.
            EXPECT_EQ(P().GetDungonRefreshTime(), Now());
            EXPECT_EQ(Label(c), kFullColon + "48:00:00");
            EXPECT_EQ(State(2), DungonCellState::Select);
        }
        EXPECT_EQ(StripNames(c), GunNames());
        EXPECT_EQ(c->ownGuns.size(), 3u);
        EXPECT_EQ(c->cellList.size(), 10u);
        // The cell dictionary belongs to the manager and outlives the screen. It is cleared by
        // hand so that the next case does not open on this case's cells.
        km::GameObject::DestroyImmediate(c->GetGameObject());
        M().GetDungonDict().clear();
    }
}

// A won battle cell is applied at opening: finished and cleared in one write, the marker's trip,
// then the cell's breaks, links and sights.
TEST_F(DungonScreenTest, AWonCellIsAppliedOnceAndTheMarkerTravelsToIt) {
    // An age of 100 s keeps opening from renewing, which would replace the state this test sets
    // up.
    Period(100);
    P().SetLastDungonLevelCellInfoID(2);
    // Taken after the set-up writes, so the difference below holds only what opening itself
    // writes.
    const int64_t writes = P().WriteCount();
    DungonController* c = Open();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(P().WriteCount(), writes + 1) << "finish and clear are one write";
    EXPECT_EQ(P().GetLastDungonLevelCellInfoID(), 0);
    EXPECT_EQ(P().GetDungonStandInfoID(), 2);
    EXPECT_EQ(CountLines("analytics EVT_PASS_DUNGEON_LEVEL"), 1);
    EXPECT_FALSE(c->bossAward.has_value());

    DungonCellController* from = c->CellView(1);
    DungonCellController* to = c->CellView(2);
    const glm::vec3 goal = to->GetStandFlagPos();
    // Half a second in, the marker is still on its way and the cell states are the old ones; 0.6 s
    // later the trip is over and the states have changed. Changing the length of the trip means
    // changing both waits.
    StepSeconds(0.5);
    EXPECT_EQ(State(4), DungonCellState::CanSee) << "the lists wait for the marker";
    EXPECT_NE(from->standEffect.Get()->GetTransform().GetPosition(), goal);
    StepSeconds(0.6);
    EXPECT_EQ(State(4), DungonCellState::Select);
    EXPECT_EQ(State(5), DungonCellState::Select);
    EXPECT_EQ(State(6), DungonCellState::CanSee);
    // Reaching cell 2 breaks cell 3: it leaves the dictionary and its id goes into the player's
    // list of broken cells. Its view stays in the scene, but holds no cell and cannot be pressed.
    EXPECT_EQ(M().GetDungonDict().count(3), 0u);
    const auto& broken = P().GetDungonBrokenCells();
    EXPECT_TRUE(std::find(broken.begin(), broken.end(), 3) != broken.end());
    EXPECT_EQ(c->CellView(3)->GetCell(), nullptr);
    EXPECT_FALSE(c->CellView(3)->openBtn.Get()->interactable);
    EXPECT_EQ(from->GetCell()->state, DungonCellState::Passed);
    EXPECT_EQ(to->GetCell()->state, DungonCellState::Stand);
    EXPECT_TRUE(Active(to->standEffect));
    EXPECT_FALSE(Active(from->standEffect));
}

// A won boss opens the box; opening it grants once, closing gives the award up; either way a
// reopened map shows no box. Drags do nothing while the box shows.
TEST_F(DungonScreenTest, TheBossBoxGrantsOnceWhenOpenedAndNothingWhenClosed) {
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "open" : "close");
        Own({1, 23});
        Period(100, 4);
        // Dollars, points and fragments are set again in each pass, because the opening pass
        // changes them and the closing pass checks that they are untouched.
        P().SetDollars(100);
        P().SetTalentPoint(1);
        P().SetLastDungonLevelCellInfoID(6);
        // Weapon 31 needs 30 fragments: the award's 10 make it owned, 5 left over.
        P().SetFragmentCounts(31, 25);
        DungonController* c = Open();
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->bossAward.has_value());
        EXPECT_TRUE(Active(c->boxCanvas));
        // Points, gold, the first weapon (31) and the first equipment (1) of the boss's kind.
        km::Transform& items = c->awardParent.Get()->GetTransform();
        ASSERT_EQ(items.GetChildCount(), 4);
        EXPECT_EQ(c->bossAward->talentNum, 2);
        EXPECT_EQ(c->bossAward->gold, 500);
        EXPECT_EQ(c->bossAward->weaponFragmentID, 31);
        EXPECT_EQ(c->bossAward->equipFragmentID, 1);

        // The drag covers 500 pixels, more than enough to move a map that accepts it, so an
        // unchanged position means that the drag was refused.
        const float y = c->cellParent.Get()->GetAnchoredPosition().y;
        km::PointerEvent e;
        e.position = {540, 900};
        c->OnBeginDrag(e);
        e.position = {540, 400};
        c->OnDrag(e);
        StepSeconds(0.5);
        EXPECT_EQ(c->cellParent.Get()->GetAnchoredPosition().y, y) << "no drag while the box shows";

        if (open) {
            ASSERT_TRUE(c->openAwardBoxBtn.Get()->Press());
            // 100 + 500 gold gives 600, and 1 + 2 points gives 3. For weapon 31, 25 + 10 fragments
            // make 35; owning it costs 30 and 5 remain.
            EXPECT_EQ(P().dollars(), 600);
            EXPECT_EQ(P().GetTalentPoint(), 3);
            EXPECT_TRUE(P().IsOwnWeapon(31));
            EXPECT_EQ(P().GetFragmentCounts(31), 5);
            EXPECT_EQ(P().GetEquipmentFragments(1), 5);
            ASSERT_FALSE(StripNames(c).empty());
            EXPECT_EQ(StripNames(c).front(), "31") << "the new gun joins the strip at its left end";
            // Calls the handler directly, since the box has closed by now. The award was used up
            // by the first press, so a second call adds nothing.
            c->OnPressOpenBoxBtn();
            EXPECT_EQ(P().dollars(), 600) << "granted once";
            EXPECT_EQ(P().GetEquipmentFragments(1), 5);
        } else {
            ASSERT_TRUE(c->closeAwardBoxBtn.Get()->Press());
            EXPECT_EQ(P().dollars(), 100);
            EXPECT_EQ(P().GetTalentPoint(), 1);
            EXPECT_EQ(P().GetFragmentCounts(31), 25);
            EXPECT_FALSE(P().IsOwnWeapon(31));
        }
        EXPECT_FALSE(Active(c->boxCanvas));
        EXPECT_EQ(items.GetChildCount(), 0);

        // The first opening already applied the won cell, so opening the map again finds no win to
        // reward, whether the box was opened or closed.
        km::GameObject::DestroyImmediate(c->GetGameObject());
        c = Open();
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(Active(c->boxCanvas));
        EXPECT_FALSE(c->bossAward.has_value());
        km::GameObject::DestroyImmediate(c->GetGameObject());
        M().GetDungonDict().clear();
    }
}

TEST_F(DungonScreenTest, AfterTheFinalBossOnlyThePassedPanelShowsAndItLeadsToTheCombatTab) {
    // Having passed all ten cells marks the map as finished. The period is only 100 s old, so the
    // empty label and the zero time left come from the finished map and not from a period that ran
    // out.
    Period(100, 9);
    P().SetDungonPassedCells(10);
    DungonController* c = Open();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(Active(c->passLvPanel));
    EXPECT_EQ(c->mLeftTime, 0);
    EXPECT_EQ(Label(c), "");
    EXPECT_TRUE(c->cellList.empty());
    EXPECT_TRUE(StripNames(c).empty());
    // The strip's template was never loaded: a gun to add is ignored.
    km::Messenger::Broadcast<int32_t>(DungonManager::ADD_DUNGON_OWN_GUN, 82);
    EXPECT_TRUE(StripNames(c).empty());
    StepSeconds(1.0);
    EXPECT_EQ(Label(c), "") << "no countdown";

    // Cleared so that the counts below hold only what the press and the two frames after it cause.
    ClearTrace();
    ASSERT_TRUE(c->closePassLevelBtn.Get()->Press());
    Step(2);
    EXPECT_GT(CountLines("ui open UIBookMarkPanel(Clone)"), 0);
    EXPECT_GT(CountLines("notify ready"), 0);
    EXPECT_GT(CountLines("ui close DungonCanvas(Clone)"), 0);
}

TEST_F(DungonScreenTest, DragsMoveTheMapWithinItsBounds) {
    DungonController* c = Open();
    ASSERT_NE(c, nullptr);
    km::RectTransform* content = c->cellParent.Get();
    // Performs one whole drag from press to release and then waits 3 s for the map to come to
    // rest, because the checks compare positions exactly.
    auto drag = [&](float fromY, float toY) {
        km::PointerEvent e;
        e.position = {540, fromY};
        c->OnBeginDrag(e);
        e.position = {540, toY};
        c->OnDrag(e);
        c->OnEndDrag(e);
        StepSeconds(3.0);
    };
    drag(900, 100);
    // The position may run from 1136 - 1800 = -664 to 0. The first drag asks for -800 and stops at
    // -664, the second adds 200 and gives -464, and the third asks for 1700 more and stops at 0.
    // One pixel of drag moves the map by one unit.
    EXPECT_EQ(content->GetAnchoredPosition(), glm::vec2(0.0f, 1136.0f - 1800.0f));
    drag(300, 500);
    EXPECT_EQ(content->GetAnchoredPosition(), glm::vec2(0.0f, 1136.0f - 1800.0f + 200.0f));
    drag(100, 1800);
    EXPECT_EQ(content->GetAnchoredPosition(), glm::vec2(0.0f, 0.0f));
}

TEST_F(DungonScreenTest, TheStripStepsWithinItsItemsAndNeverSnaps) {
    Own({1, 23, 31, 61, 81, 82});
    DungonController* c = Open();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->ownGuns.size(), 6u);
    auto x = [&] { return c->gunParent.Get()->GetAnchoredPosition().x; };
    // The failing ASSERT leaves only this lambda, not the test. The 2 s wait lets the strip finish
    // easing, which the cleared mIsScroll confirms.
    auto press = [&](km::Handle<km::Button> b) {
        ASSERT_TRUE(b.Get()->Press());
        StepSeconds(2.0);
        EXPECT_FALSE(c->mIsScroll);
    };
    press(c->leftBtn);
    EXPECT_NEAR(x(), -140.0f, 0.1f);
    EXPECT_NE(x(), -140.0f) << "the strip eases to within 0.1 and stops there";
    press(c->leftBtn);
    // Each move may stop up to 0.1 short of its goal and the next one starts from there, so the
    // tolerance grows with the number of moves: 0.2 after two, 0.3 after three.
    EXPECT_NEAR(x(), -280.0f, 0.2f);
    const float atLimit = x();
    press(c->leftBtn);
    // Compared exactly: a press at the limit must not start even a small move.
    EXPECT_EQ(x(), atLimit) << "six items go no further left than two steps";
    press(c->rightBtn);
    EXPECT_NEAR(x(), -140.0f, 0.3f);
    press(c->rightBtn);
    press(c->rightBtn);
    EXPECT_NEAR(x(), 0.0f, 0.1f);
    // The strip comes to rest at or just short of its start and must not overshoot it to the
    // right.
    EXPECT_LE(x(), 0.0f);
}

// ---- Cell views ----

struct Look {
    int icon;  // the icon shown, -1 none
    // When set, the grey picture with the same index as the icon is shown too.
    bool gray;
    bool overlay;
    // An empty label also means that the label's background is hidden.
    const char* label;
    bool focus, select, stand;
};

TEST_F(DungonScreenTest, ACellIsDrawnByItsStateAndKind) {
    DungonController* c = Open();
    ASSERT_NE(c, nullptr);
    struct Case {
        DungonCellState state;
        DungonType type;
        int32_t level;
        int32_t box;
        Look look;
    };
    using S = DungonCellState;
    using T = DungonType;
    // A boss's icon is 3 plus its box number, so box 1 gives 4 and box 2 gives 5. Only cells that
    // can be chosen carry a label; cells seen from afar or out of reach lie under the dark
    // overlay. Out of reach, the sniper cell with level 0 and the gun factory show no icon, while
    // the bullet and boss cells keep theirs.
    const Case cases[] = {
        {S::Stand, T::Sniper, 2001, 0, {-1, false, false, "", true, false, true}},
        {S::Select, T::Sniper, 2001, 0, {0, false, false, "Sniper", false, true, false}},
        {S::Select, T::Shotgun, 2004, 0, {1, false, false, "Shootgun", false, true, false}},
        {S::Select, T::GunFactory, 0, 0, {2, false, false, "Gun", false, true, false}},
        {S::Select, T::Bullet, 0, 0, {3, false, false, "Bullet", false, true, false}},
        {S::Select, T::BossSniper, 2007, 1, {4, false, false, "Boss", false, true, false}},
        {S::Select, T::BossShootgun, 2008, 2, {5, false, false, "Boss", false, true, false}},
        {S::Select, T::Born, 0, 0, {-1, false, false, "", false, true, false}},
        {S::Select, T::None, 0, 0, {-1, false, false, "", false, true, false}},
        {S::CanSee, T::Shotgun, 2004, 0, {1, true, true, "", false, false, false}},
        {S::CanSee, T::Born, 0, 0, {-1, false, true, "", false, false, false}},
        {S::Other, T::Sniper, 0, 0, {-1, false, true, "", false, false, false}},
        {S::Other, T::Bullet, 0, 0, {3, true, true, "", false, false, false}},
        {S::Other, T::BossSniper, 0, 1, {4, true, true, "", false, false, false}},
        {S::Other, T::GunFactory, 3, 0, {-1, false, true, "", false, false, false}},
        {S::Passed, T::Bullet, 0, 0, {-1, false, false, "", false, false, false}},
    };
    // One view is drawn again for every case, so each case also checks that whatever the previous
    // one switched on is switched off.
    DungonCellController* view = c->CellView(5);
    ASSERT_NE(view, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "state " << static_cast<int>(k.state) << " kind " << static_cast<int>(k.type));
        DungonCell cell;
        cell.infoID = 5;
        cell.state = k.state;
        cell.dungonType = k.type;
        cell.levelID = k.level;
        cell.boxIndex = k.box;
        view->RefreshCell(&cell);
        for (size_t i = 0; i < view->kindIcons.size(); ++i) {
            // An expected icon of -1 matches no index, so such a case requires every icon to be
            // off.
            EXPECT_EQ(Active(view->kindIcons[i]), static_cast<int>(i) == k.look.icon) << "icon " << i;
            EXPECT_EQ(Active(view->kindIcons_gray[i]), static_cast<int>(i) == k.look.icon && k.look.gray)
                << "grey " << i;
        }
        EXPECT_EQ(Active(view->floorBg_Black), k.look.overlay);
        EXPECT_EQ(view->kindInfo.Get()->GetText(), k.look.label);
        EXPECT_EQ(Active(view->kindInfoBg), std::string(k.look.label) != "");
        EXPECT_EQ(Active(view->focusEffect), k.look.focus);
        EXPECT_EQ(Active(view->selectEffect), k.look.select);
        EXPECT_EQ(Active(view->standEffect), k.look.stand);
    }

    // A boss's box picture past the last icon shows no icon.
    view->kindIcons.resize(5);
    view->kindIcons_gray.resize(5);
    DungonCell boss;
    boss.state = S::Select;
    boss.dungonType = T::BossSniper;
    boss.boxIndex = 2;
    view->RefreshCell(&boss);
    // The index is still worked out as 3 + 2 = 5, but with five icons the last one is 4, so
    // drawing has to check the range before it switches an icon on.
    EXPECT_EQ(view->IconIndex(), 5);
    for (const auto& icon : view->kindIcons)
        EXPECT_FALSE(Active(icon));
}

TEST_F(DungonScreenTest, OnlySelectableCellsReactToATouch) {
    Own({1, 23});
    DungonController* c = Open();
    ASSERT_NE(c, nullptr);
    DungonCellController* view = c->CellView(5);
    using S = DungonCellState;
    // Works on a copy of cell 5, so the manager's own cell keeps its state and kind. The trace is
    // cleared after the redraw, so only the touch and the frame after it are counted.
    auto touch = [&](S state, DungonType type) {
        DungonCell cell = M().GetDungonDict().at(5);
        cell.state = state;
        cell.dungonType = type;
        view->RefreshCell(&cell);
        ClearTrace();
        view->OnPressOpenBtn();
        Step();
    };
    for (const S state : {S::CanSee, S::Other, S::Stand, S::Passed}) {
        touch(state, DungonType::Bullet);
        EXPECT_EQ(CountLines("sound"), 0) << static_cast<int>(state);
        EXPECT_EQ(CountLines("analytics"), 0) << static_cast<int>(state);
        EXPECT_EQ(CountLines("ui open"), 0) << static_cast<int>(state);
    }
    // A selectable start cell: the sound and the report only.
    touch(S::Select, DungonType::Born);
    EXPECT_EQ(CountLines("sound UI_BUTTON"), 1);
    EXPECT_EQ(CountLines("analytics EVT_CLICK_DUNGEON_GRID"), 1);
    EXPECT_EQ(CountLines("ui open"), 0);
    // A battle with every gun empty: the alert and no entry panel.
    for (const auto& gun : GunNames())
        P().SetDungonBullet(std::stoi(gun), 10);
    // The stored number is bullets spent, not bullets left: 10 means an empty gun and 0 a full
    // one. Setting gun 1 to 9 further down therefore leaves it a single bullet, which is enough to
    // enter a battle.
    touch(S::Select, DungonType::Sniper);
    EXPECT_EQ(CountLines("ui open AlertTips(Clone)"), 1);
    EXPECT_EQ(CountLines("ui open DungonLeveLEnter(Clone)"), 0);
    km::GameObject* alert = km::GameObject::Find("AlertTips(Clone)");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->GetComponentInChildren<km::Text>()->GetText(), DungonCellController::kNoBulletTip);
    // With a bullet left the entry panel opens; a gun factory opens its panel.
    P().SetDungonBullet(1, 9);
    touch(S::Select, DungonType::Shotgun);
    EXPECT_EQ(CountLines("ui open DungonLeveLEnter(Clone)"), 1);
    touch(S::Select, DungonType::GunFactory);
    EXPECT_EQ(CountLines("ui open DungonWeaponPanel(Clone)"), 1);
    // A broken view keeps no cell and ignores touches.
    view->BrokenCell();
    EXPECT_EQ(view->GetCell(), nullptr);
    ClearTrace();
    view->OnPressOpenBtn();
    EXPECT_EQ(CountLines("sound"), 0);
    EXPECT_FALSE(view->openBtn.Get()->interactable);
}

// ---- Refills ----

TEST_F(DungonScreenTest, ABulletCellFillsEveryGunAndEachItemCountsUpFromItsOwnBullets) {
    Own({1, 23, 82});
    Period(100);
    DungonController* c = Open();
    ASSERT_NE(c, nullptr);
    // Ten spent leaves gun 1 empty, four spent leaves gun 23 with 6, and gun 82 is full, so the
    // three count up over ten steps, four steps and none.
    P().SetDungonBullet(1, 10);
    P().SetDungonBullet(23, 4);
    P().SetDungonBullet(82, 0);
    // The strip as it stands now.
    c->ClearAllGun();
    c->ShowOwnGun();
    int refreshCell = 0, refreshBullets = 0;
    km::ListenerHandle l1 = km::Messenger::AddListener<int32_t, int32_t>(DungonManager::REFRESH_DUNGON_CELL,
                                                                         [&](int32_t to, int32_t from) {
                                                                             EXPECT_EQ(to, 3);
                                                                             EXPECT_EQ(from, 1);
                                                                             ++refreshCell;
                                                                         });
    km::ListenerHandle l2 =
        km::Messenger::AddListener<>(DungonManager::REFRESH_DUNGON_OWN_BULLETS, [&] { ++refreshBullets; });

    ASSERT_TRUE(c->CellView(3)->openBtn.Get()->Press());
    Step();
    km::GameObject* obj = km::GameObject::Find("DungonBulletsPanel(Clone)");
    ASSERT_NE(obj, nullptr);
    DungonBulletsPanel* panel = obj->GetComponent<DungonBulletsPanel>();
    EXPECT_EQ(panel->titleText.Get()->GetText(), DungonBulletsPanel::kSupplyText);
    ASSERT_TRUE(panel->btnGet.Get()->Press());
    // No frame runs between the press and these checks, so both messages and the changes to the
    // player's record have to happen within the press itself.
    EXPECT_EQ(refreshCell, 1);
    EXPECT_EQ(refreshBullets, 1);
    for (int32_t id : {1, 23, 82})
        EXPECT_EQ(P().GetDungonBullet(id), 0) << id;
    EXPECT_EQ(P().GetDungonStandInfoID(), 3);

    // Returns -1 for a weapon without an item, a value no bullet count can have, so a missing item
    // fails the check instead of passing as empty.
    auto shown = [&](int32_t id) {
        for (const auto& h : c->ownGuns)
            if (h.Get() && h.Get()->mWeaponID == id) return h.Get()->ShownBullets();
        return -1;
    };
    EXPECT_EQ(shown(1), 0) << "the empty gun starts from its red zero";
    EXPECT_EQ(shown(23), 6);
    // Millisecond frames: the waits 0.008, 0.024, 0.048, ... add up to 1.76 s from 0 to 10.
    km::FrameLoop::Step(300, 0.001);
    // The waits are 0.008 times 1, 3, 6, 10 and so on. The first four add up to 0.008 * 20 = 0.16
    // s, so gun 23 is done at 0.3 s, while gun 1 still has about half of its ten steps to go.
    EXPECT_EQ(shown(23), 10) << "four steps take 0.16 s";
    EXPECT_EQ(shown(82), 10);
    EXPECT_LT(shown(1), 10);
    // Nine steps end at 1.32 s and the tenth waits another 0.44 s. Looking at 1.74 s and again at
    // 1.78 s pins the last step to 1.76 s.
    km::FrameLoop::Step(1440, 0.001);  // 1.74 s in
    EXPECT_EQ(shown(1), 9);
    km::FrameLoop::Step(40, 0.001);  // 1.78 s in
    EXPECT_EQ(shown(1), 10);
    EXPECT_EQ(State(1), DungonCellState::Passed);
    EXPECT_EQ(State(3), DungonCellState::Stand);
    EXPECT_EQ(M().GetDungonDict().count(2), 0u) << "cell 3 breaks cell 2";
    // The listeners hold references to this test's local counters, so they have to go before the
    // function returns.
    km::Messenger::RemoveListener(l1);
    km::Messenger::RemoveListener(l2);
}

// An ad refill's success: the battle panel counts the ad and resumes its caller through the tip,
// or at once without an end point; the strip item's refill does not count.
TEST_F(DungonScreenTest, AdRefillsCountOnlyInBattleAndAlwaysResumeTheCaller) {
    Own({1, 23, 82});
    Period(100);
    struct Case {
        const char* name;
        glm::vec3 endPos;
        bool completesAtOnce;
    };
    for (const Case k : {Case{"end point", {300, 200, 0}, false}, Case{"zero end point", {0, 0, 0}, true}}) {
        SCOPED_TRACE(k.name);
        P().SetDungonBullet(82, 10);
        const int32_t ads = P().DungonAdCount();
        km::GameObject* obj = UnPackTemplates::Instantiate("Prefabs/UI/DungonBulletsPanel");
        ASSERT_NE(obj, nullptr);
        DungonBulletsPanel* panel = obj->GetComponent<DungonBulletsPanel>();
        panel->OnInitGetByAD(0, 82);
        EXPECT_EQ(panel->titleText.Get()->GetText(), DungonBulletsPanel::kAdText);
        EXPECT_EQ(panel->mBtnImg.Get()->GetSprite(), panel->icon_ad);
        // A zero vector stands for no end point. Any other value sends the refill through the tip,
        // so the callback comes only after the tip has run.
        panel->endPos = k.endPos;
        int completed = 0;
        panel->OnComplete = [&] { ++completed; };
        ClearTrace();
        // Calls the success handler directly, so the test needs no ad network. The bullets and the
        // ad count change at once; only the callback may wait for the tip.
        panel->OnAdPalyComplete();
        EXPECT_EQ(P().GetDungonBullet(82), 0);
        EXPECT_EQ(P().DungonAdCount(), ads + 1);
        EXPECT_EQ(completed, k.completesAtOnce ? 1 : 0);
        EXPECT_EQ(CountLines("ui open UIGetTips(Clone)"), k.completesAtOnce ? 0 : 1);
        StepSeconds(3.0);
        EXPECT_EQ(completed, 1) << "the caller resumes once";
        // The panel has removed itself by now, so the next case does not find an old one.
        EXPECT_EQ(km::GameObject::Find("DungonBulletsPanel(Clone)"), nullptr);
    }

    DungonController* c = Open();
    ASSERT_NE(c, nullptr);
    P().SetDungonBullet(82, 10);
    c->ClearAllGun();
    c->ShowOwnGun();
    DungonOwnWeaponItemCtrl* item = nullptr;
    for (const auto& h : c->ownGuns)
        if (h.Get() && h.Get()->mWeaponID == 82) item = h.Get();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->bulletCount.Get()->GetText(), "<color=#FF0000>0</color>");
    EXPECT_TRUE(Active(item->adSprite));
    const int32_t ads = P().DungonAdCount();
    item->OnAdPlayComplete();
    EXPECT_EQ(P().DungonAdCount(), ads);
    EXPECT_EQ(P().GetDungonBullet(82), 0);
    EXPECT_FALSE(Active(item->adSprite));
    // Counting from 0 to 10 takes 1.76 s, so 2 s is enough for the item to reach its final text.
    StepSeconds(2.0);
    EXPECT_EQ(item->bulletCount.Get()->GetText(), "10");
}

// Without an ad network the press shows the spinner for 3 s (a second press is ignored), then
// the retry tip and the take picture again.
TEST_F(DungonScreenTest, WithoutAnAdNetworkTheRefillTimesOutWithTheRetryTip) {
    km::GameObject* obj = UnPackTemplates::Instantiate("Prefabs/UI/DungonBulletsPanel");
    ASSERT_NE(obj, nullptr);
    DungonBulletsPanel* panel = obj->GetComponent<DungonBulletsPanel>();
    panel->OnInitGetByAD(0, 82);
    Step();
    ClearTrace();
    panel->OnClickBtn();
    EXPECT_TRUE(Active(panel->BtnLoading));
    EXPECT_FALSE(Active(panel->mBtnImg));
    // Pressed again while the spinner shows. Were it taken as a second attempt, the tip count
    // below could come out as two.
    panel->OnClickBtn();
    // Rounded to whole frames, the two waits end at about 2.92 s and 3.13 s, on either side of the
    // 3 s limit.
    StepSeconds(2.9);
    EXPECT_EQ(CountLines("ui open AlertTips(Clone)"), 0);
    EXPECT_TRUE(Active(panel->BtnLoading));
    StepSeconds(0.2);
    EXPECT_EQ(CountLines("ui open AlertTips(Clone)"), 1) << "one attempt, one tip";
    EXPECT_FALSE(Active(panel->BtnLoading));
    EXPECT_TRUE(Active(panel->mBtnImg));
    km::GameObject* alert = km::GameObject::Find("AlertTips(Clone)");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->GetComponentInChildren<km::Text>()->GetText(), "PLEASE TRY AGAIN LATER");
    EXPECT_EQ(P().DungonAdCount(), 0);
}

// The menu's label: empty without a period, the time left from the stored start and the wall
// clock, and off once the period is over (it never renews).
TEST_F(DungonScreenTest, TheMenuLabelShowsWhatIsLeftOfThePeriod) {
    // Builds a label by hand: the picture sits on the parent, the text and the controller on the
    // child. The start is stored before the first frame, because the controller reads it then. A
    // start of 0 means that no period is running.
    auto label = [](int32_t start) {
        P().SetDungonRefreshTime(start);
        km::GameObject* bg = km::GameObject::Create("bg");
        km::Image* image = bg->AddComponent<km::Image>();
        km::GameObject* obj = km::GameObject::Create("DungonOpenTime");
        obj->GetTransform().SetParent(&bg->GetTransform(), false);
        obj->AddComponent<km::Text>();
        obj->AddComponent<DungonOpenTimeController>();
        Step();
        return std::make_pair(obj->GetComponent<km::Text>(), image);
    };
    auto [none, noneBg] = label(0);
    EXPECT_EQ(none->GetText(), "");
    EXPECT_FALSE(noneBg->IsEnabled());

    // 172800 - 172798 leaves 2 s.
    auto [t, bg] = label(Now() - 172798);
    EXPECT_EQ(t->GetText(), "00:00:02");
    // The jump takes one of the two seconds and the frames take the other. A countdown that only
    // counted frames would still show one second here.
    base_ += 1.0;  // away for a second more than the frames show
    StepSeconds(1.0);
    EXPECT_EQ(t->GetText(), "");
    EXPECT_FALSE(bg->IsEnabled());
    EXPECT_EQ(P().GetDungonRound(), 0) << "the label never renews";
}

}  // namespace
}  // namespace battletest
