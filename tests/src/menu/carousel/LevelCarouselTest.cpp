// The level carousel inside the level selecter overlay, built from the shipped overlay template:
// its layout, what the cells show, the field loads that follow a centring, and the won level's
// stars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/progress/PlayerProxy.h"
#include "data/store/SharedPrefs.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/UiRaycast.h"
#include "menu/LevelSelecter.h"
#include "menu/carousel/LevelItem.h"
#include "menu/carousel/LevelStarts.h"
#include "menu/carousel/LevelsMaker.h"
#include "src/battle/BattleFixture.h"

namespace battletest {
namespace {

using Qel::Data::PlayerProxy;

class LevelCarouselTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        km::Screen::SetResolution(1080, 1920);
        (void)Qel::Data::SharedPrefs::SharedSecret();
    }
    void TearDown() override {
        if (player_) player_->DetachFromFrameLoop();
        if (PlayerProxy* p = Proxy()) p->WaitSavesForTests();
        BattleTest::TearDown();
    }
    static PlayerProxy* Proxy() { return CarouselPlayer(); }
    // Wins `level` with `medal`, which makes it the best level when it is higher.
    static void Win(int level, ShootPhase medal = ShootPhase::Copper) {
        PlayerProxy* p = Proxy();
        ASSERT_NE(p, nullptr);
        p->create(1, 100, 100, 100, level, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
        Qel::Data::PlayerShootParam won;
        won.winLose = WinOrLose::Win;
        won.phase = medal;
        p->shootParam(won);
        p->changeParam(GameType::TargetPractice);
    }
    // The level whose field counts as loaded.
    static void SetLoaded(int level) {
        Proxy()->create(1, 100, 100, 100, level, Hand::RightHand, GameMode::Play, GameType::TargetPractice,
                        0);
    }
    static int Loaded() { return Proxy()->param().choosenFieldID; }
    // Opens the overlay; the carousel starts on its first frame.
    LevelsMaker* Open() {
        LevelSelecter::ShowLevelSelecter();
        Step(1);
        maker = LevelsMaker::instance();
        return maker;
    }
    LevelItem* Cell(int level) const { return maker ? maker->FindCell(level) : nullptr; }
    float Seat() const { return maker->scrollViewHelper->GetNowSet(); }
    // Replays input script lines, their frames counted from the next frame.
    void Play(const std::vector<std::pair<int, std::string>>& lines) {
        std::string text;
        for (const auto& [after, action] : lines)
            text += std::to_string(km::Time::FrameCount() + 1 + after) + " " + action + "\n";
        auto script = km::InputScript::Parse(text);
        ASSERT_TRUE(script);
        if (player_) player_->DetachFromFrameLoop();
        player_ = std::make_unique<km::InputScriptPlayer>(std::move(*script));
        player_->AttachToFrameLoop();
    }

    LevelsMaker* maker = nullptr;
    std::unique_ptr<km::InputScriptPlayer> player_;
};

// Each level's seat puts its cell's centre on the screen centre; the nearest cell there is its
// own.
TEST_F(LevelCarouselTest, EveryLevelIsCentredAtItsSeat) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(maker->LevelCount(), 510);
    maker->Refresh(20);
    struct Case {
        int level;
        float seat;
    };
    for (const Case& c :
         {Case{1, 0}, Case{2, 200}, Case{9, 1600}, Case{10, 1810}, Case{11, 2010}, Case{20, 3820}})
        EXPECT_FLOAT_EQ(LevelItem::GetLocation(c.level), c.seat) << c.level;
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE(level);
        maker->scrollViewHelper->JumpTo(LevelItem::GetLocation(level));
        EXPECT_FLOAT_EQ(Seat(), LevelItem::GetLocation(level));
        km::GameObject* centre = maker->GetCenterTransform();
        ASSERT_NE(centre, nullptr);
        EXPECT_EQ(centre->GetName(), "Level_" + std::to_string(level));
        EXPECT_NEAR(centre->GetComponent<LevelItem>()->PositionX(), 540.0f, 1e-3f);
    }
}

// A new player: the spacer, level 1 (centred, selected, white) and level 2 (shown, locked).
TEST_F(LevelCarouselTest, ANewPlayerSeesLevelOneSelectedAndLevelTwoLocked) {
    ASSERT_NE(Open(), nullptr);
    Step(1);
    EXPECT_EQ(maker->scrollViewHelper->Data(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(maker->selectIndex, 1);
    EXPECT_FLOAT_EQ(Seat(), 0.0f);
    EXPECT_EQ(maker->GetCenterTransform(), Cell(1)->GetGameObject());
    struct Case {
        int level;
        bool body, selected, usable;
        glm::vec4 color;
    };
    for (const Case& c :
         {Case{0, false, false, true, LevelItem::kOtherTextColor}, Case{1, true, true, true, glm::vec4(1.0f)},
          Case{2, true, false, false, LevelItem::kOtherTextColor}}) {
        SCOPED_TRACE(c.level);
        LevelItem* cell = Cell(c.level);
        ASSERT_NE(cell, nullptr);
        LevelStarts* parts = cell->levelStarts.Get();
        EXPECT_EQ(cell->levelTrans.Get()->IsActiveSelf(), c.body);
        EXPECT_EQ(parts->bgSelect.Get()->IsActiveSelf(), c.selected);
        EXPECT_EQ(parts->btn.Get()->interactable, c.usable);
        EXPECT_EQ(parts->levelText.Get()->color, c.color);
        EXPECT_EQ(parts->levelText.Get()->GetText(), std::to_string(c.level));
    }
    const std::string dump = km::UiDump::DumpObject(*Cell(2)->GetGameObject());
    EXPECT_NE(dump.find("button(disabled)"), std::string::npos) << dump;
    EXPECT_EQ(km::UiDump::DumpObject(*Cell(1)->GetGameObject()).find("button(disabled)"), std::string::npos);
    EXPECT_EQ(StaticObjectManager::LoadRequests(), 0) << "opening loads nothing";
}

// Medal grades switch the crown, the star group and the stars; no medal hides the first two and
// leaves the stars as they are.
TEST_F(LevelCarouselTest, MedalsSwitchCrownAndStars) {
    Win(1, ShootPhase::Copper);
    Win(2, ShootPhase::Silver);
    Win(3, ShootPhase::Gold);
    Win(4, ShootPhase::Crown);
    ASSERT_NE(Open(), nullptr);
    maker->scrollViewHelper->JumpTo(LevelItem::GetLocation(3));
    struct Case {
        int level;
        bool crown, starts, s1, s2, s3;
    };
    for (const Case& c : {Case{1, false, true, true, false, false}, Case{2, false, true, true, true, false},
                          Case{3, false, true, true, true, true}, Case{4, true, true, true, true, true},
                          Case{5, false, false, true, true, true}}) {
        SCOPED_TRACE(c.level);
        LevelItem* cell = Cell(c.level);
        ASSERT_NE(cell, nullptr);
        LevelStarts* p = cell->levelStarts.Get();
        EXPECT_EQ(p->crown.Get()->IsActiveSelf(), c.crown);
        EXPECT_EQ(p->starts.Get()->IsActiveSelf(), c.starts);
        EXPECT_EQ(p->start1.Get()->IsActiveSelf(), c.s1);
        EXPECT_EQ(p->start2.Get()->IsActiveSelf(), c.s2);
        EXPECT_EQ(p->start3.Get()->IsActiveSelf(), c.s3);
    }
}

// A cell shrinks with its distance from the screen centre, down to 0.4 at 300 units.
TEST_F(LevelCarouselTest, CellsShrinkAwayFromTheCentre) {
    Win(10);
    ASSERT_NE(Open(), nullptr);
    struct Case {
        float distance, scale;
    };
    for (const Case& c : {Case{0, 1.0f}, Case{150, 0.7f}, Case{300, 0.4f}, Case{500, 0.4f}}) {
        SCOPED_TRACE(c.distance);
        maker->scrollViewHelper->JumpTo(LevelItem::GetLocation(5) + c.distance);
        LevelItem* cell = Cell(5);
        ASSERT_NE(cell, nullptr);
        cell->ScaleSelf();
        const glm::vec3 s = cell->levelTrans.Get()->GetTransform().GetLocalScale();
        EXPECT_NEAR(s.x, c.scale, 1e-5f);
        EXPECT_NEAR(s.y, c.scale, 1e-5f);
    }
}

// Near the last level the list ends at N - 1; the jump to maxlevel + 1 stops at the end.
TEST_F(LevelCarouselTest, NearTheLastLevelTheListEndsAtTheLastOrdinaryLevel) {
    Win(509);
    ASSERT_NE(Open(), nullptr);
    const std::vector<int>& data = maker->scrollViewHelper->Data();
    ASSERT_EQ(data.size(), 510u);
    EXPECT_EQ(data.back(), 509);
    EXPECT_EQ(maker->selectIndex, 510);
    EXPECT_FLOAT_EQ(Seat(), maker->scrollViewHelper->List()->GetMaxSeat());
    EXPECT_LT(Seat(), LevelItem::GetLocation(510));
}

// The first centring after a refresh loads on the next frame, every later one 0.6 s after it;
// the load clears the held references first.
TEST_F(LevelCarouselTest, CentringsLoadAtOnceThenAfterTheDelay) {
    Win(5);
    SetLoaded(6);
    ASSERT_NE(Open(), nullptr);
    km::GameObject* held = km::GameObject::Create("HeldField");
    StaticObjectManager::goField() = held->GetHandle();
    Cell(4)->OnClick();
    EXPECT_EQ(maker->selectIndex, 4);
    Step(1);
    EXPECT_EQ(Loaded(), 4);
    EXPECT_EQ(StaticObjectManager::LoadRequests(), 1);
    EXPECT_EQ(Lines("battle"), std::vector<std::string>{"battle load 4 0 False"});
    EXPECT_EQ(StaticObjectManager::goField().Get(), nullptr);

    Step(10);  // the glide to level 4 ends; level 5 is in view
    Cell(5)->OnClick();
    Step(34);
    EXPECT_EQ(StaticObjectManager::LoadRequests(), 1) << "the second waits 0.6 s";
    Step(4);
    EXPECT_EQ(StaticObjectManager::LoadRequests(), 2);
    EXPECT_EQ(Loaded(), 5);
}

// A touch held within the 0.6 s cancels the load; the release leads to a centring of the cell
// at the centre, which loads it 0.6 s later. Centring the loaded level loads nothing and leaves
// the held references alone.
TEST_F(LevelCarouselTest, ATouchCancelsThePendingLoadUntilTheNextCentring) {
    Win(5);
    SetLoaded(6);
    ASSERT_NE(Open(), nullptr);
    Cell(6)->OnClick();  // the first centring: the loaded level, nothing to do
    km::GameObject* held = km::GameObject::Create("HeldField");
    StaticObjectManager::goField() = held->GetHandle();
    Step(2);
    EXPECT_EQ(StaticObjectManager::LoadRequests(), 0);
    EXPECT_EQ(StaticObjectManager::goField().Get(), held);

    Cell(5)->OnClick();
    Play({{10, "down 1 540 200"}, {80, "up 1"}});
    Step(75);
    EXPECT_EQ(StaticObjectManager::LoadRequests(), 0) << "cancelled by the finger";
    EXPECT_EQ(Loaded(), 6);
    Step(6 + 6);  // up, 0.1 s at rest, the centring on the next frame
    EXPECT_EQ(StaticObjectManager::LoadRequests(), 0);
    Step(40);
    EXPECT_EQ(StaticObjectManager::LoadRequests(), 1);
    EXPECT_EQ(Loaded(), 5);
    EXPECT_EQ(maker->selectIndex, 5);
}

// A rest on a locked cell, or on the spacer, centres the nearest level that may be chosen; a
// tap on a locked cell's button does nothing, one on an open cell centres it.
TEST_F(LevelCarouselTest, LockedCellsAndTheSpacerAreNeverSelected) {
    Win(5);
    SetLoaded(6);
    ASSERT_NE(Open(), nullptr);
    struct Case {
        int rest;
        int selected;
    };
    for (const Case& c : {Case{7, 6}, Case{0, 1}}) {
        SCOPED_TRACE(c.rest);
        maker->scrollViewHelper->JumpTo(c.rest == 0 ? 0.0f : LevelItem::GetLocation(c.rest));
        LevelItem* cell = Cell(c.rest);
        ASSERT_NE(cell, nullptr);
        maker->centerTransfrom = cell->GetGameObject()->GetHandle();
        Step(1);
        EXPECT_EQ(maker->selectIndex, c.selected);
        Step(60);
        EXPECT_FLOAT_EQ(Seat(), LevelItem::GetLocation(c.selected));
    }
    EXPECT_EQ(Loaded(), 1) << "level 6 was loaded already; level 1 loads";

    struct Tap {
        int level;
        int selected;
    };
    maker->scrollViewHelper->JumpTo(LevelItem::GetLocation(6));
    Step(1);
    for (const Tap& t : {Tap{7, 1}, Tap{5, 5}}) {
        SCOPED_TRACE(t.level);
        LevelItem* cell = Cell(t.level);
        ASSERT_NE(cell, nullptr);
        const glm::vec3 at = cell->GetGameObject()->GetTransform().GetPosition();
        ASSERT_EQ(km::UiRaycast::Topmost({at.x, at.y}), cell->levelTrans.Get()) << "the button is hit";
        km::EventSystem::Process(1, km::PointerPhase::Began, {at.x, at.y});
        km::EventSystem::Process(1, km::PointerPhase::Ended, {at.x, at.y});
        EXPECT_EQ(maker->selectIndex, t.selected);
    }
}

// After a won level L the strip stands on L + 1 (loaded there); ShowAnim plays L's stars on its
// seat, then glides on to L + 1 without loading it again.
TEST_F(LevelCarouselTest, TheWonLevelsStarsThenTheGlideToTheNextLevel) {
    Win(2);
    SetLoaded(3);
    ASSERT_NE(Open(), nullptr);
    Win(3);
    maker->Refresh(4);
    EXPECT_EQ(maker->selectIndex, 3);
    Step(3);
    EXPECT_EQ(maker->selectIndex, 4);
    ASSERT_EQ(Loaded(), 4);
    const int loads = StaticObjectManager::LoadRequests();

    maker->ShowAnim();
    LevelItem* won = Cell(3);
    ASSERT_NE(won, nullptr);
    EXPECT_TRUE(won->levelStarts.Get()->starAnim.Get()->IsPlaying(LevelStarts::kStarClip));
    EXPECT_FLOAT_EQ(Seat(), LevelItem::GetLocation(3));
    EXPECT_TRUE(maker->isAnim);
    Step(45);  // the 0.5 s clip and 0.3 s: not yet
    EXPECT_TRUE(maker->isAnim);
    EXPECT_FLOAT_EQ(Seat(), LevelItem::GetLocation(3));
    Step(15);
    EXPECT_FALSE(maker->isAnim);
    EXPECT_FLOAT_EQ(Seat(), LevelItem::GetLocation(4));
    Step(60);
    EXPECT_EQ(StaticObjectManager::LoadRequests(), loads);
    EXPECT_EQ(maker->selectIndex, 4);

    // Without a cell for the won level: no stars, the flag is cleared, the glide still runs.
    maker->scrollViewHelper->JumpTo(LevelItem::GetLocation(2));
    Step(1);
    km::GameObject::Destroy(Cell(3)->GetGameObject());
    maker->ShowAnim();
    EXPECT_FALSE(maker->isAnim);
    Step(20);
    EXPECT_FLOAT_EQ(Seat(), LevelItem::GetLocation(4));
    EXPECT_EQ(StaticObjectManager::LoadRequests(), loads);
}

}  // namespace
}  // namespace battletest
