// The talent screen: the cost row of the coming draw, the weights of a row, the weighted pick,
// the draw button's outcomes (all talents at their maximum, short of points, weights that name
// no open talent, a draw) and the highlight run up to the result panel, and the cells' texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/player/Player.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "frame/res/UnPackTemplates.h"
#include "menu/UIBookMarkPanel.h"
#include "src/weapons/WeaponFixture.h"
#include "weapons/talent/TalentController.h"
#include "weapons/talent/TalentSkillController.h"

namespace weapontest {
namespace {

using Rates = TalentController::TalentRates;

// Runs the talent screen against a small cost table of its own instead of the loaded rows. A test
// sets the player's points and levels, opens the screen, calls its handlers directly, then reads
// the screen's fields, the player record, the trace and the log. Player and tables are shared by
// the parts of a test, so a part destroys its screen and steps a frame before the next one opens,
// and clears the record unless the next part builds on it.
class TalentDrawTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        corvane::TableData& t = Tables();
        t.TalentNum.clear();
        AddCostRow(1, 1, 5, 100, {"1:10", "2:10", "3:10", "4:10", "5:10"});
        AddCostRow(2, 5, 0, 300, {"1:10", "2:10", "3:10", "4:10", "5:10"});
        Reindex();
    }
    // Each rate text is "talent id:weight". The row is only appended here; call Reindex afterwards
    // so that lookups by ID find it.
    void AddCostRow(int id, int min, int max, int cost, std::vector<std::string> rates) {
        corvane::TalentNumDefine& row = Tables().TalentNum.emplace_back();
        row.ID = id;
        row.drawMinCount = min;
        row.drawMaxCount = max;
        row.costPoint = cost;
        row.skillRates = std::move(rates);
    }
    // BuildIndexes wants a reader, so it gets one over an empty stream, which also carries the
    // error text. A failed ASSERT leaves only this helper; a calling test body would go on.
    void Reindex() {
        tabfile::ByteStream stream(std::span<const uint8_t>{});
        tabfile::DataReader reader(stream);
        ASSERT_TRUE(corvane::TableData::BuildIndexes(Tables(), reader)) << stream.error;
    }
    static corvane::Player& P() { return corvane::Player::instance(); }
    // The talent screen as the talent tab opens it, after its first frame.
    TalentController* Open(UIBookMarkPanel* bar = nullptr) {
        km::GameObject* obj = UnPackTemplates::Instantiate("Prefabs/UI/TalentCanvas");
        TalentController* c = obj ? obj->GetComponent<TalentController>() : nullptr;
        // The bar is handed over before the first frame runs, so it is already set when the screen
        // starts up.
        if (c && bar) c->SetBookMarkPanel(bar);
        Step();
        return c;
    }
    static void MaxAll() {
        for (const corvane::TalentDefine& row : Tables().Talent)
            while (P().GetTalentSkills(row.ID) < row.maxLevel)
                P().AddTalentSkills(row.ID);
    }
    static corvane::TableData& Tables() { return *DataManager::Instance().csvData; }
    int CountLines(const std::string& prefix) const {
        int n = 0;
        // Drops the first word of a trace line before comparing. On a line without a space, find
        // gives npos, and npos + 1 wraps to 0, so the whole line is compared.
        for (const std::string& l : Trace())
            if (l.substr(l.find(' ') + 1).starts_with(prefix)) ++n;
        return n;
    }
};

TEST_F(TalentDrawTest, TheCostRowOfTheComingDrawAndTheWeightsOfARow) {
    TalentController* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->mCurDrawID, 1) << "the first draw (n = 1)";
    EXPECT_EQ(screen->mCostPoint, 100);
    // The stored count becomes 1, so the coming draw is n = 2. The screen keeps its old row until
    // GetCostPoint runs again.
    P().AddDrawTalentCount();
    screen->GetCostPoint();
    EXPECT_EQ(screen->mCurDrawID, 2) << "the second draw already needs drawMinCount >= 2";
    EXPECT_EQ(screen->mCostPoint, 300);

    // Malformed texts are skipped with one line each; a talent at its maximum is left out and
    // does not count in the total.
    AddCostRow(3, 0, 0, 0, {"1:10", "2", "3:x", "4:6", "5:4"});
    Reindex();
    ClearLog();
    // Starts at a value no result can have, so a call that left the total untouched would fail the
    // checks.
    int32_t total = -1;
    const Rates rates = TalentController::BuildRates(3, {1, 2, 3, 5}, total);
    // With 1, 2, 3 and 5 open: "1:10" stays, "2" and "3:x" are malformed, "4:6" is well formed but
    // 4 is not open, "5:4" stays. The total is 10 + 4 = 14.
    EXPECT_EQ(rates, (Rates{{1, 10}, {5, 4}}));
    EXPECT_EQ(total, 14);
    EXPECT_EQ(CountLog("skillRates entry"), 2);
    EXPECT_TRUE(TalentController::BuildRates(99, {1, 2}, total).empty()) << "a missing row";
    EXPECT_EQ(total, 0);
}

TEST_F(TalentDrawTest, EachWeightWinsExactlyItsShare) {
    struct Case {
        Rates rates;
        int32_t r;
        int32_t id;
    };
    // The weights add up to 4: r = 0 to 2 falls to talent 2 and r = 3 to talent 3. Talent 1 weighs
    // 0 and must not win even at r = 0. An empty list gives id 0, meaning no talent.
    const Rates zeroFirst{{1, 0}, {2, 3}, {3, 1}};
    const Rates two{{1, 2}, {2, 1}};
    for (const Case& c : {Case{zeroFirst, 0, 2}, Case{zeroFirst, 2, 2}, Case{zeroFirst, 3, 3},
                          Case{two, 0, 1}, Case{two, 1, 1}, Case{two, 2, 2}, Case{{}, 0, 0}}) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(TalentController::PickTalent(c.rates, c.r), c.id);
    }
}

TEST_F(TalentDrawTest, TheDrawButtonChargesOnlyADrawnTalent) {
    // Every talent at its maximum: the tip, nothing charged, the button usable.
    P().SetTalentPoint(1000);
    MaxAll();
    TalentController* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->OnPressBtn();
    EXPECT_EQ(CountLines("ui open AlertTips(Clone)"), 1);
    EXPECT_EQ(P().GetTalentPoint(), 1000);
    EXPECT_EQ(P().GetDrawTalentCount(), 0);
    EXPECT_TRUE(screen->drawBtn.Get()->interactable);
    km::GameObject::Destroy(screen->GetGameObject());
    P().ClearInfo();
    Step();

    // Weights that name only a talent at its maximum: nothing is charged and the button is on.
    P().SetTalentPoint(1000);
    // Only talent 1 is full, so the press gets past the check for all talents at their maximum and
    // fails later, when the row's single weight is left out.
    while (P().GetTalentSkills(1) < Tables().GetTalentByID(1)->maxLevel)
        P().AddTalentSkills(1);
    Tables().TalentNum[0].skillRates = {"1:10"};
    screen = Open();
    ClearLog();
    screen->OnPressBtn();
    EXPECT_EQ(P().GetTalentPoint(), 1000);
    EXPECT_EQ(P().GetDrawTalentCount(), 0);
    EXPECT_TRUE(screen->drawBtn.Get()->interactable);
    EXPECT_FALSE(screen->mIsUpdate);
    EXPECT_EQ(CountLog("names no talent below its maximum"), 1);
    EXPECT_EQ(CountLines("analytics EVT_TALENT_DRAWCOUNT"), 0);
    km::GameObject::Destroy(screen->GetGameObject());
    P().ClearInfo();
    // A single weight makes the random pick certain: whatever number is rolled, talent 3 wins.
    Tables().TalentNum[0].skillRates = {"3:1"};
    Step();

    // A draw: points - cost, count + 1, the drawn talent one level up, all before the run.
    P().SetTalentPoint(250);
    screen = Open();
    ClearTrace();
    screen->OnPressBtn();
    EXPECT_EQ(P().GetTalentPoint(), 150);
    EXPECT_EQ(P().GetDrawTalentCount(), 1);
    EXPECT_EQ(P().GetTalentSkills(3), 1);
    EXPECT_TRUE(screen->mIsUpdate);
    EXPECT_FALSE(screen->drawBtn.Get()->interactable);
    // The event reports DrawCount=2 although the stored count is 1 after this draw.
    EXPECT_EQ(Lines("analytics"),
              (std::vector<std::string>{"analytics EVT_TALENT_DRAWCOUNT Talent_ID=3 DrawCount=2"}));
    // The screen goes while its highlight run is still on. The record is kept on purpose: the next
    // part needs the 150 points left and the count of 1, which makes the cost 300.
    km::GameObject::Destroy(screen->GetGameObject());
    Step();

    // Short of points (the next cost is 300): the dungeon map replaces the screen and its bar.
    km::GameObject* barObj = UnPackTemplates::Instantiate("Prefabs/UI/UIBookMarkPanel");
    ASSERT_NE(barObj, nullptr);
    screen = Open(barObj->GetComponent<UIBookMarkPanel>());
    // A handle, because the press destroys the screen: it then reads as null, where a raw pointer
    // would dangle.
    const km::Handle<km::GameObject> screenObj = screen->GetGameObject()->GetHandle();
    ClearTrace();
    screen->OnPressBtn();
    Step();
    EXPECT_EQ(P().GetTalentPoint(), 150);
    EXPECT_EQ(P().GetDrawTalentCount(), 1);
    EXPECT_EQ(CountLines("ui open DungonCanvas(Clone)"), 1);
    EXPECT_EQ(screenObj.Get(), nullptr);
    EXPECT_EQ(km::SceneManager::FindFirst<UIBookMarkPanel>(true), nullptr);
    EXPECT_EQ(CountLines("analytics EVT_ENTER_DUNGEON"), 1);
    for (const std::string& l : Lines("analytics"))
        if (l.starts_with("analytics EVT_ENTER_DUNGEON")) {
            EXPECT_NE(l.find("EnterMethod=DungeonDoor"), std::string::npos) << l;
        }
}

TEST_F(TalentDrawTest, TheHighlightRunEndsOnTheDrawnCellWithTheResult) {
    // Scale 0 freezes scaled time, so the second pass ends only if the run counts real time.
    for (double scale : {1.0, 0.0}) {
        SCOPED_TRACE(scale);
        P().ClearInfo();
        // Exactly the cost of the first draw: a balance equal to the price is enough.
        P().SetTalentPoint(100);
        Tables().TalentNum[0].skillRates = {"2:1"};
        TalentController* screen = Open();
        ASSERT_NE(screen, nullptr);
        const int cells = static_cast<int>(screen->skills.size());
        ASSERT_GE(cells, 5);
        km::Time::SetTimeScale(scale);
        const double start = km::Time::RealTime();
        screen->OnPressBtn();
        double slowAt = -1;
        double lastStep = -1;
        int steps = 0;
        std::vector<double> gaps;
        int prevCount = -1;
        // The 20 s limit turns a run that never ends into a failed assertion below instead of an
        // endless loop.
        while (!screen->resultPanel.Get()->IsActiveSelf() && km::Time::RealTime() - start < 20) {
            Step();
            if (slowAt < 0 && screen->mSlowMoveToTarget) {
                slowAt = km::Time::RealTime();
                // Takes the count as it stands on entering the slow phase, so the entry itself is
                // not taken for a step.
                prevCount = screen->mSlowMoveCount;
            }
            // A slow step: the count went down and a cell was highlighted.
            if (screen->mSlowMoveToTarget && screen->mSlowMoveCount < prevCount) {
                // The first slow step has none before it, so there is one gap fewer than steps.
                if (lastStep >= 0) gaps.push_back(km::Time::RealTime() - lastStep);
                lastStep = km::Time::RealTime();
                ++steps;
            }
            prevCount = screen->mSlowMoveCount;
        }
        // Restored before the assertion, which may leave the test and would otherwise keep time
        // frozen.
        km::Time::SetTimeScale(1.0);
        ASSERT_TRUE(screen->resultPanel.Get()->IsActiveSelf());
        EXPECT_GE(slowAt - start, 2.0) << "at least 2 s of fast steps";
        EXPECT_EQ(steps, cells) << "one round of the cells";
        for (size_t i = 1; i < gaps.size(); ++i)
            EXPECT_GT(gaps[i], gaps[i - 1]) << "growing steps";
        // The result follows the last step after a wait that grows with the cells: with 5 cells, 6
        // * 0.1 = 0.6 s. The tolerance covers the frame length.
        EXPECT_NEAR(km::Time::RealTime() - lastStep, (cells + 1) * 0.1, 0.05);
        EXPECT_EQ(screen->preLevelNum.Get()->GetText(), "0");
        EXPECT_EQ(screen->curLevelNum.Get()->GetText(), "1");
        EXPECT_FALSE(screen->skills[1].Get()->IsSelect());
        screen->OnPressResult();
        EXPECT_TRUE(screen->drawBtn.Get()->interactable);
        EXPECT_FALSE(screen->resultPanel.Get()->IsActiveSelf());
        km::GameObject::Destroy(screen->GetGameObject());
        Step();
    }
}

TEST_F(TalentDrawTest, ACellShowsItsLockItsLevelAndItsNextLevel) {
    const corvane::TalentDefine* row = Tables().GetTalentByID(1);
    ASSERT_NE(row, nullptr);
    struct Case {
        int level;
        bool locked;
        bool nextLine;
    };
    // The two ends and a middle: level 0 is locked but still names its next level, and the maximum
    // level has no next line.
    for (const Case c : {Case{0, true, true}, Case{2, false, true}, Case{row->maxLevel, false, false}}) {
        SCOPED_TRACE(c.level);
        P().ClearInfo();
        // Levels are added before the screen opens, since the cell's texts are read right after
        // its first frame.
        for (int i = 0; i < c.level; ++i)
            P().AddTalentSkills(1);
        TalentController* screen = Open();
        TalentSkillController* cell = screen->skills[0].Get();
        ASSERT_NE(cell, nullptr);
        const std::string tips = cell->tips.Get()->GetText();
        EXPECT_EQ(tips.find("[Next Level +") != std::string::npos, c.nextLine) << tips;
        if (c.nextLine) {
            // The next line shows the bonus of the level after this one: at level 2 it is
            // increaseParam * 3.
            EXPECT_NE(tips.find("+" + std::to_string(row->increaseParam * (c.level + 1)) + "%]"),
                      std::string::npos);
        }
        EXPECT_EQ(cell->lockIcon.Get()->IsActiveSelf(), c.locked);
        EXPECT_EQ(cell->LevelBg.Get()->IsActiveSelf(), !c.locked);
        EXPECT_EQ(cell->levelNum.Get()->GetText(), c.locked ? "" : std::to_string(c.level));
        EXPECT_FLOAT_EQ(cell->icon.Get()->GetAlpha(), c.locked ? 0.5f : 1.0f);
        km::GameObject::Destroy(screen->GetGameObject());
        Step();
    }
}

}  // namespace
}  // namespace weapontest
