// The fail panel: the score and the cleared grade, both buttons reloading the failed level at
// once (also when the global current level already names the next one), the kept continuation,
// and the stamina charge nothing calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/StaticObjectManager.h"
#include "battle/match/ShootMediator.h"
#include "battle/settle/FailPanel.h"
#include "data/player/Player.h"
#include "frame/startup/Global.h"
#include "menu/LevelSelecter.h"
#include "src/battle/settle/SettleFixture.h"
#include "ui/PrventMultipleCall.h"

namespace settletest {
namespace {

using Strings = std::vector<std::string>;

class FailPanelTest : public SettleTest {
protected:
    FailPanel* OpenFailed(int score = 1234) {
        Qel::Data::PlayerShootParam result = Result(ShootPhase::Fail, score);
        Proxy().shootParam(result);
        FailPanel* panel = Open<FailPanel>("UnPack/FailPanel");
        if (panel) panel->OnInit(&Proxy(), view, Continuation());
        return panel;
    }
};

TEST_F(FailPanelTest, ItShowsTheScoreAndClearsTheStoredGrade) {
    FailPanel* panel = OpenFailed(1234);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->scoreText.Get()->GetText(), "Score 1234");
    EXPECT_EQ(Proxy().shootParam().phase, ShootPhase::None);
    EXPECT_EQ(Proxy().shootParam().score, 1234);
}

struct ButtonCase {
    const char* name;
    bool replay;
    int currLevel;  // the global current level when the button is pressed (the failed level is 1)
    const char* load;
};

// The reload replaces the scene the fixture's view lives in: one case per test.
class FailPanelButtonTest : public FailPanelTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(FailPanelButtonTest, BothButtonsReloadTheFailedLevelAtOnce) {
    const ButtonCase& c = GetParam();
    LevelSelecter::IsAutoEnter() = false;
    FailPanel* panel = OpenFailed();
    ASSERT_NE(panel, nullptr);
    Global::currLevel(c.currLevel);
    StaticObjectManager::goField() = view->GetGameObject()->GetHandle();
    ASSERT_TRUE((c.replay ? panel->btnRePlay : panel->btnClose).Get()->Press());
    EXPECT_EQ(Lines("battle load"), Strings{c.load});
    EXPECT_EQ(LevelSelecter::IsAutoEnter(), c.replay);
    EXPECT_EQ(Proxy().param().choosenFieldID, kLevel);
    EXPECT_EQ(StaticObjectManager::goField().Get(), nullptr) << "the loader builds the field again";
    Step();
    EXPECT_EQ(km::GameObject::Find("FailPanel(Clone)"), nullptr);
    EXPECT_TRUE(StepUntilLoaded());
    EXPECT_EQ(continued, 0) << "a failed match gets no result screen";
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, FailPanelButtonTest,
    ::testing::Values(ButtonCase{"Replay", true, 1, "battle load 1 0 True"},
                      ButtonCase{"Close", false, 1, "battle load 1 0 False"},
                      ButtonCase{"ReplayWithTheNextLevelStored", true, 1 + 1, "battle load 1 0 True"},
                      ButtonCase{"CloseWithTheNextLevelStored", false, 1 + 1, "battle load 1 0 False"}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

// Replay(id) reloads through the match's quit routine: once the view has quit, level `id` loads
// without the replay flag, unless a level entry is already under way.
TEST_F(FailPanelTest, ReplayLoadsTheLevelOnceTheViewHasQuit) {
    for (const bool entryUnderWay : {true, false}) {  // the load ends the fixture's scene: last
        SCOPED_TRACE(entryUnderWay);
        PrventMultipleCall::reset();
        if (entryUnderWay) PrventMultipleCall::entry();
        FailPanel* panel = OpenFailed();
        ASSERT_NE(panel, nullptr);
        view->mMediator = mediator.get();
        int asked = 0;
        mediator->doQuitWork = [&asked] { return ++asked >= 2; };  // the first ask finds work left
        trace.clear();
        panel->Replay(3);
        EXPECT_EQ(Global::currLevel(), 3);
        Step(3);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(Lines("battle load").empty()) << "not before the view has quit";
        Step(65);  // the routine asks again a second later
        EXPECT_EQ(asked, 2);
        // (the overlay then shows the stored result and may load its own centred level)
        const Strings loads = Lines("battle load");
        EXPECT_EQ(std::count(loads.begin(), loads.end(), "battle load 3 0 False"), entryUnderWay ? 0 : 1);
        if (!entryUnderWay) {
            EXPECT_EQ(loads.front(), "battle load 3 0 False");
        }
    }
}

TEST_F(FailPanelTest, TheQuitRoutineRetriesEachSecondAndEndsWithItsMatch) {
    int asked = 0;
    mediator->doQuitWork = [&asked] { return ++asked > 10; };
    int jobs = 0;
    mediator->OnReplay([&jobs](const std::string& arg) {
        EXPECT_EQ(arg, "");
        ++jobs;
    });
    for (int second = 0; second < 12; ++second)
        Step(60);
    EXPECT_EQ(asked, 11);
    EXPECT_EQ(jobs, 1);
    EXPECT_EQ(CountLog("quit clean-up has not answered in 10 tries"), 1);

    // A match that goes while the routine waits ends it.
    asked = 0;
    mediator->doQuitWork = [&asked] { return ++asked > 100; };
    mediator->OnReplay([&jobs](const std::string&) { ++jobs; });
    Step(3);
    mediator.reset();
    Step(120);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(jobs, 1);
}

TEST_F(FailPanelTest, TheStaminaChargeTakesOneAndStopsAtZero) {
    FailPanel* panel = OpenFailed();
    ASSERT_NE(panel, nullptr);
    corvane::Player& player = corvane::Player::instance();
    for (auto [hp, after] : {std::pair{3, 2}, std::pair{0, 0}}) {
        SCOPED_TRACE(hp);
        player.SetHp(hp);
        panel->OnPhysiclValueChange();
        EXPECT_EQ(player.hp(), after);
        EXPECT_TRUE(km::Preferences::Instance().HasKey(Global::timeStampChange));
    }
}

}  // namespace
}  // namespace settletest
