// Level 4, the content's Time level (30 s, two rounds), loaded with its shoot panel: the clock
// from the start countdown to the end, the warning and its beeps, budgets of 5 and 0 seconds,
// the fill colours, a time award, the lottery's start delay, the pause of the start clip, and the
// HUD's pause button.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/match/ShootMediator.h"
#include "battle/time/CountDownPanel.h"
#include "battle/time/CountDownStart.h"
#include "battle/time/GameCountDown.h"
#include "battle/time/PauseManager.h"
#include "battle/view/ShootView.h"
#include "data/progress/PlayerProxy.h"
#include "engine/prefs/Preferences.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "frame/mvc/MediatorPlug.h"
#include "menu/PhysicalContrl.h"
#include "rewards/RewardRandomInfo.h"
#include "shooting/player/PlayerInfo.h"
#include "src/battle/BattleFixture.h"
#include "ui/hud/TouchTipsManager.h"

namespace {

using battletest::BattleTest;

constexpr int kLevel = 4;

class TimeLevelTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        MediatorPlug::Register<ShootMediator>(MediatorEnum::Shoot, ShootMediator::NAME);
    }
    // Loads level 4 and steps until its shooter is ready; false when it never gets there.
    bool Load() {
        auto* proxy = QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
        proxy->create(1, 100, 100, 100, kLevel, Hand::LeftHand, GameMode::Play, GameType::TargetPractice, 0);
        StaticObjectManager::LoadBattleField(kLevel, GameType::TargetPractice, true);
        if (!StepUntilLoaded()) return false;
        for (int i = 0; i < 600 && !view; ++i) {
            Step();
            view = km::SceneManager::FindFirst<ShootView>();
        }
        if (!view) return false;
        clock = view->countDown.Get();
        start = view->countDownstart.Get();
        for (int i = 0; i < 600 && FrameOf("battle ready 4") < 0; ++i)
            Step();
        ready = FrameOf("battle ready 4");
        return clock && start && ready >= 0;
    }
    // The frame of the first trace line (after `from`) that starts with `text`; -1 when none.
    int FrameOf(const std::string& text, int from = -1) const {
        for (const int f : FramesOf(text))
            if (f > from) return f;
        return -1;
    }
    std::vector<int> FramesOf(const std::string& text) const {
        std::vector<int> frames;
        for (const std::string& l : Trace()) {
            const auto space = l.find(' ');
            if (space != std::string::npos && l.substr(space + 1).starts_with(text))
                frames.push_back(std::stoi(l.substr(1, space - 1)));
        }
        return frames;
    }
    static int Frame() { return static_cast<int>(km::Time::FrameCount()); }
    std::string Shown() const { return clock->countDown.Get()->GetText(); }
    // Steps until the clock reads `text` (at most `limit` frames).
    bool StepUntilClock(const std::string& text, int limit = 3000) {
        for (int i = 0; i < limit && Shown() != text; ++i)
            Step();
        return Shown() == text;
    }

    ShootView* view = nullptr;
    GameCountDown* clock = nullptr;
    CountDownStart* start = nullptr;
    int ready = -1;
};

// 30 s: 00:30 through the 3 s start clip, the first round and the timer together; 00:05 from
// the first frame at 25 s elapsed, where the warning starts: four beeps 1 s apart and the
// game-over sound 1 s after the fourth, also while the view is paused; the end on the first
// frame past 30.0 s, showing 00:00 with a slightly negative fraction.
TEST_F(TimeLevelTest, TheClockRunsFromTheStartCountdownToTheFirstFramePastItsBudget) {
    ASSERT_TRUE(Load());
    EXPECT_TRUE(clock->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(view->TargetScoreStar.Get()->IsActiveSelf());
    EXPECT_EQ(Shown(), "00:30");
    EXPECT_FLOAT_EQ(clock->progress, 1.0f);
    EXPECT_FLOAT_EQ(clock->mSlider.Get()->GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(start->GetAniLength(), 3.0f);
    Step(179 - (Frame() - ready));
    EXPECT_EQ(Shown(), "00:30");
    EXPECT_FALSE(view->timerEnable);
    EXPECT_EQ(FrameOf("battle round 0"), -1);
    Step();
    EXPECT_EQ(FrameOf("battle round 0"), ready + 180);
    EXPECT_TRUE(view->timerEnable);

    ASSERT_TRUE(StepUntilClock("00:05"));
    EXPECT_GE(view->elapsedTime, 25.0f);
    EXPECT_LT(view->elapsedTime, 25.0f + 1.5f / 60.0f);
    const int warned = Frame();
    EXPECT_FALSE(clock->isWarning);
    EXPECT_TRUE(clock->sliaderAni.Get()->IsPlaying(GameCountDown::kWarningAni));
    view->OnPause(true);
    Step(300);
    EXPECT_EQ(FramesOf("sound SE_WARNING"),
              (std::vector<int>{warned, warned + 60, warned + 120, warned + 180}));
    EXPECT_EQ(FramesOf("sound SE_GAMEOVER"), std::vector<int>{warned + 240});
    view->OnPause(false);

    for (int i = 0; i < 120 && view->timerEnable; ++i)
        Step();
    ASSERT_FALSE(view->timerEnable);
    EXPECT_GT(view->elapsedTime, 30.0f);
    EXPECT_LE(view->elapsedTime - 1.0f / 60.0f, 30.0f) << "the first frame past the budget";
    EXPECT_EQ(Shown(), "00:00");
    EXPECT_LT(clock->progress, 0.0f);
    EXPECT_GT(clock->progress, -0.001f);
    EXPECT_FLOAT_EQ(clock->mSlider.Get()->GetValue(), 0.0f) << "the slider clamps";
}

// A budget of 5 s warns at the first display, before the start clip; a budget of 0 shows 00:00,
// a fraction of 0 (not a division by zero) and never warns; the match then ends on the timer's
// first frame.
TEST_F(TimeLevelTest, BudgetsOfFiveAndZeroSeconds) {
    struct Case {
        int budget;
        const char* first;
        int beeps;
    };
    for (const Case& c : {Case{5, "00:05", 4}, Case{0, "00:00", 0}}) {
        SCOPED_TRACE(c.budget);
        Tables().GetChallengeDataByID(kLevel)->ConstraintValue = c.budget;
        trace.clear();
        view = nullptr;
        ASSERT_TRUE(Load());
        EXPECT_EQ(Shown(), c.first);
        EXPECT_FLOAT_EQ(clock->progress, c.budget > 0 ? 1.0f : 0.0f) << "before the clip";
        // The view first runs in the frame its shooter is ready, 3 s before the first round.
        EXPECT_EQ(FrameOf("sound SE_WARNING") >= 0 && FrameOf("sound SE_WARNING") <= ready, c.beeps > 0);
        Step(400);
        EXPECT_EQ(static_cast<int>(FramesOf("sound SE_WARNING").size()), c.beeps);
        if (c.budget == 0) {
            EXPECT_FALSE(view->timerEnable);
            EXPECT_EQ(Shown(), "00:00");
            EXPECT_FLOAT_EQ(clock->progress, 0.0f);
            EXPECT_FALSE(std::isnan(clock->progress));
        }
        StaticObjectManager::safeReuse();
        Step(5);
    }
}

// The fill: blue from 0.66, yellow from 0.33, red below; remaining exactly 0 gives no warning.
TEST_F(TimeLevelTest, TheFillColourFollowsTheFractionBands) {
    ASSERT_TRUE(Load());
    struct Case {
        float progress;
        km::SpriteRef GameCountDown::*sprite;
    };
    const Case cases[] = {{0.66f, &GameCountDown::slider_blue},
                          {0.6599f, &GameCountDown::slider_yellow},
                          {0.33f, &GameCountDown::slider_yellow},
                          {0.3299f, &GameCountDown::slider_red}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        clock->OnCountDown(20.0f, c.progress);
        ASSERT_NE(clock->*c.sprite, nullptr);
        EXPECT_EQ(clock->sliderFill.Get()->GetSprite(), clock->*c.sprite);
        EXPECT_FLOAT_EQ(clock->mSlider.Get()->GetValue(), c.progress);
    }
    clock->OnCountDown(0.0f, 0.0f);
    clock->OnCountDown(90.0f, 0.5f);
    EXPECT_EQ(Shown(), "01:30");
    EXPECT_TRUE(clock->isWarning) << "0 remaining does not warn";
}

// 15 s awarded after the warning began: the clock shows the longer budget from the next tick,
// no second warning, and the level ends past 45 s.
TEST_F(TimeLevelTest, ATimeAwardAfterTheWarningExtendsTheClockWithoutASecondWarning) {
    ASSERT_TRUE(Load());
    ASSERT_TRUE(StepUntilClock("00:05"));
    view->OnRewardTime(15);
    EXPECT_EQ(view->Player()->initedSecord, 45);
    Step();
    EXPECT_EQ(Shown(), "00:20");
    Step(60 * 19);
    EXPECT_EQ(FramesOf("sound SE_WARNING").size(), 4u);
    EXPECT_TRUE(view->timerEnable);
    for (int i = 0; i < 60 && view->timerEnable; ++i)
        Step();
    EXPECT_FALSE(view->timerEnable);
    EXPECT_GT(view->elapsedTime, 45.0f);
}

// A trial weapon from the entry lottery delays the start clip and the first round by 2 s.
TEST_F(TimeLevelTest, ALotteryWeaponDelaysTheStartByTwoSeconds) {
    km::Preferences::Instance().SetString(RewardRandomInfo::RewardKey(kLevel), "82");
    ASSERT_TRUE(Load());
    Step(60);
    EXPECT_FALSE(start->ani.Get()->IsPlaying(CountDownStart::kStartAni));
    for (int i = 0; i < 300 && FrameOf("battle round 0") < 0; ++i)
        Step();
    EXPECT_EQ(FrameOf("battle round 0"), ready + 300);
}

// The pause holds the start clip only while it plays. With two rounds the wave start took over
// the view's delayed call, so the first round still starts on time during the pause.
TEST_F(TimeLevelTest, APauseHoldsThePlayingStartClipButNotTheFirstRound) {
    ASSERT_TRUE(Load());
    km::AnimationState* clip = start->ani.Get()->GetState(CountDownStart::kStartAni);
    ASSERT_NE(clip, nullptr);
    Step(60);
    ASSERT_TRUE(start->ani.Get()->IsPlaying(CountDownStart::kStartAni));
    view->OnPause(true);
    EXPECT_FLOAT_EQ(clip->Speed(), 0.0f);
    Step(130);
    EXPECT_EQ(FrameOf("battle round 0"), ready + 180);
    EXPECT_TRUE(start->ani.Get()->IsPlaying(CountDownStart::kStartAni)) << "held";
    view->OnPause(false);
    EXPECT_FLOAT_EQ(clip->Speed(), 1.0f);
    Step(180);
    ASSERT_FALSE(start->ani.Get()->IsPlaying(CountDownStart::kStartAni));
    view->OnPause(true);
    EXPECT_FLOAT_EQ(clip->Speed(), 1.0f) << "a clip that does not play is not held";
}

// The HUD's pause button sends "quit" with no body once per click; the touch tip's quit action
// is the same.
TEST_F(TimeLevelTest, ThePauseButtonAndTheTouchTipSendQuit) {
    ASSERT_TRUE(Load());
    PauseManager* pause = view->pauseMgr.Get();
    ASSERT_NE(pause, nullptr);
    trace.clear();
    ASSERT_TRUE(pause->btn.Get()->Press());
    EXPECT_EQ(Lines("notify"), std::vector<std::string>{"notify quit"});
    view->tipsMgr.Get()->doQuitWork();
    EXPECT_EQ(Lines("notify"), (std::vector<std::string>{"notify quit", "notify quit"}));
}

}  // namespace

namespace {

// The stamina panel mirrors the controller on "Global": the value and the recovery countdown of
// every report, the background shown as asked; it stops listening when it goes. Without the
// controller it logs one line.
using CountDownPanelTest = BattleTest;

TEST_F(CountDownPanelTest, MirrorsTheControllerOnGlobal) {
    km::GameObject* global = km::GameObject::Create("Global");
    PhysicalContrl* ctrl = global->AddComponent<PhysicalContrl>();
    ctrl->SetEnabled(false);
    km::GameObject* obj = km::GameObject::Create("StaminaPanel");
    auto text = [obj](const char* name) {
        km::GameObject* child = km::GameObject::Create(name);
        child->GetTransform().SetParent(&obj->GetTransform());
        return child->AddComponent<km::Text>()->GetHandleAs<km::Text>();
    };
    obj->SetActive(false);
    CountDownPanel* panel = obj->AddComponent<CountDownPanel>();
    panel->physicalvalVaule = text("Value");
    panel->countDownText = text("CountDown");
    km::GameObject* bg = km::GameObject::Create("CountDownBg");
    bg->GetTransform().SetParent(&obj->GetTransform());
    panel->countDownBg = bg->GetHandle();
    obj->SetActive(true);
    EXPECT_TRUE(ctrl->IsEnabled()) << "the panel enables the controller";
    ctrl->countDown_text = "12:34";
    Step();
    EXPECT_EQ(panel->physicalvalVaule.Get()->GetText(), "999");
    EXPECT_EQ(panel->countDownText.Get()->GetText(), "12:34");
    EXPECT_FALSE(bg->IsActiveSelf()) << "the standard of 5 shows no countdown";
    panel->OnVauleChanged(3, "00:10", true);
    EXPECT_TRUE(bg->IsActiveSelf());
    EXPECT_EQ(ctrl->OnChange.Size(), 1u);
    km::GameObject::Destroy(obj);
    Step();
    EXPECT_EQ(ctrl->OnChange.Size(), 0u);

    km::GameObject::Destroy(global);
    Step();
    ClearLog();
    km::GameObject::Create("Panel")->AddComponent<CountDownPanel>();
    EXPECT_EQ(CountLog("no stamina controller", km::LogLevel::Error), 1);
}

}  // namespace
