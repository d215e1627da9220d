// The TimeFruit clock: it counts the level's seconds down from the ready step, tells its listeners
// every frame, holds over a pause, ends once with "FRUIT_TIME_OVER", stops for good on
// "MATCH_END", reads its level once per level; and the two A/B layout switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/events/Messenger.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "frame/core/Core.h"
#include "frame/startup/Global.h"
#include "modes/CountDownGameManager.h"
#include "modes/CountDownTest.h"
#include "services/ads/ContrastTest.h"
#include "src/frame/FrameFixture.h"

namespace {

using Rule = Global::Enum_ConstraintType;

// Drives the TimeFruit clock with frames of fixed length and checks the two layout switches.
// PlayLevel must come before Init, since Init takes the seconds from the row of the battle's level
// and switches the clock's object on. From then on each frame lowers the time and tells the
// listeners, until the time runs out or MATCH_END arrives. Time-outs are counted from the captured
// trace.
class CountDownClockTest : public frametest::FrameTest {
protected:
    // The tables and DCore must be in place before PlayLevel, which uses both. The trace is
    // captured from here on because TimeOvers() reads it.
    void SetUp() override {
        FrameTest::SetUp();
        frametest::PublishBuiltTables();
        QelCore::Core::DCore = &Qel::Data::DataCore::Instance();
        CaptureTrace();
    }
    // Level `level` gets the rule and value, and becomes the battle's level.
    static void PlayLevel(int level, Rule rule, int value) {
        corvane::ChallengeDataDefine* row = DataManager::Instance().csvData->GetChallengeDataByID(level);
        ASSERT_NE(row, nullptr);
        // Changes the row in the shared tables, so a rule given to one level stays there when
        // PlayLevel is then called for another.
        row->ConstraintType = static_cast<int>(rule);
        row->ConstraintValue = value;
        QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>()->create(
            1, 100, 100, 100, level, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
    }
    // The frame length is fixed, so 60 frames are one second of game time whatever the real speed
    // of the test.
    static void Step(int frames = 1) { km::FrameLoop::Step(frames, 1.0 / 60.0); }
    int TimeOvers() const {
        return static_cast<int>(std::count_if(trace_.begin(), trace_.end(), [](const std::string& l) {
            // The space before "event" and the match at the line's end keep out events whose names
            // only contain this text.
            return l.ends_with(" event FRUIT_TIME_OVER");
        }));
    }

    CountDownGameManager& Clock() { return *CountDownGameManager::instance(); }
};

TEST_F(CountDownClockTest, ItCountsDownTellingItsListenersEveryFrameAndHoldsOverAPause) {
    PlayLevel(8, Rule::TimeFruit, 60);
    CountDownGameManager& clock = Clock();
    EXPECT_FALSE(clock.GetGameObject()->IsActiveSelf()) << "inactive until Init";
    EXPECT_FALSE(clock.IsTimeFruit());
    std::vector<float> told;
    // The listener keeps a reference to told, which therefore has to outlive every Step in which
    // the clock runs.
    clock.AddTimeChange([&told](float left) { told.push_back(left); });
    Step(10);
    EXPECT_TRUE(told.empty()) << "no work before Init";

    clock.Init();
    EXPECT_TRUE(clock.IsTimeFruit());
    EXPECT_FLOAT_EQ(clock.GetLeftTime(), 60.0f);
    // 1800 frames of 1/60 s are 30 s, so 60 falls to about 30. The tolerance covers the rounding
    // of 1800 small subtractions.
    Step(30 * 60);
    EXPECT_NEAR(clock.GetLeftTime(), 30.0f, 0.01f);
    ASSERT_EQ(told.size(), 30u * 60u) << "told every frame";
    EXPECT_FLOAT_EQ(told.back(), clock.GetLeftTime());

    clock.Pause();
    const float held = clock.GetLeftTime();
    Step(10 * 60);
    // Compared exactly, because a paused clock subtracts nothing and so no rounding can arise.
    EXPECT_EQ(clock.GetLeftTime(), held) << "a 10-s pause keeps the value";
    EXPECT_TRUE(clock.IsTimeFruit()) << "a pause keeps the clock live";
    clock.Restart();
    Step(60);
    EXPECT_NEAR(clock.GetLeftTime(), held - 1.0f, 0.01f) << "counting goes on from the same value";
    EXPECT_EQ(TimeOvers(), 0);
}

TEST_F(CountDownClockTest, TimeOutBroadcastsOnceAndTurnsTheClockOff) {
    struct Case {
        int seconds;
        int frameOfTimeOut;  // frames after Init (2 s of 1/60-s frames may leave a float crumb)
    };
    // After 120 frames the 2 s may leave a remainder just above 0, so frame 121 ends the clock.
    // With 0 s the end comes in the first frame after Init, not in Init itself.
    for (const Case c : {Case{2, 121}, Case{0, 1}}) {
        SCOPED_TRACE(c.seconds);
        km::SceneManager::LoadScene("Empty");
        // Emptied for each round, or the time-out of the first would be counted in the second.
        trace_.clear();
        PlayLevel(8, Rule::TimeFruit, c.seconds);
        CountDownGameManager& clock = Clock();
        clock.Init();
        // Starts above 0, so the check for a last value of at most 0 fails if the listener was
        // never told.
        float last = 1.0f;
        clock.AddTimeChange([&last](float left) { last = left; });
        // Stops one frame short of the end to show that the clock is still live there. For the 0 s
        // case this is Step(0).
        Step(c.frameOfTimeOut - 1);
        EXPECT_EQ(TimeOvers(), 0);
        EXPECT_TRUE(clock.IsTimeFruit());
        Step();
        EXPECT_EQ(TimeOvers(), 1);
        EXPECT_LE(last, 0.0f) << "the last value told may lie slightly below 0";
        EXPECT_FALSE(clock.GetGameObject()->IsActiveSelf());
        EXPECT_FALSE(clock.IsTimeFruit());
        Step(120);
        EXPECT_EQ(TimeOvers(), 1) << "sent once";
    }
}

TEST_F(CountDownClockTest, AMatchEndStopsItForGood) {
    PlayLevel(8, Rule::TimeFruit, 5);
    CountDownGameManager& clock = Clock();
    clock.Init();
    Step(60);
    km::Messenger::Broadcast<>("MATCH_END");
    const float left = clock.GetLeftTime();
    // Ten seconds are more than the roughly 4 s left, so a clock still running would have timed
    // out by now.
    Step(10 * 60);
    EXPECT_EQ(clock.GetLeftTime(), left);
    EXPECT_EQ(TimeOvers(), 0) << "no time-out follows a match end";
}

TEST_F(CountDownClockTest, InitReadsItsLevelOncePerLevel) {
    // Level 8 gets its 30 s first, then level 2 becomes the current one. Level 8's row waits for
    // the switch further down.
    PlayLevel(8, Rule::TimeFruit, 30);
    PlayLevel(2, Rule::Count, 6);
    CountDownGameManager& clock = Clock();
    clock.Init();
    EXPECT_FALSE(clock.GetGameObject()->IsActiveSelf()) << "another kind of level: the clock stays off";
    EXPECT_EQ(clock.GetLeftTime(), 0.0f);
    clock.Pause();
    clock.Restart();
    EXPECT_FALSE(clock.IsTimeFruit()) << "pause and restart only flip the flag";

    // The same object on the next level of a kept field reads that level's row.
    QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>()->create(
        1, 100, 100, 100, 8, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
    // Puts the clock into the paused state before Init. The 29 s after 60 frames then show that
    // Init for a new level lifts the pause.
    km::Messenger::Broadcast<>("MATCH_END");  // the previous level's end paused it
    clock.Init();
    EXPECT_TRUE(clock.IsTimeFruit());
    EXPECT_EQ(clock.GetLeftTime(), 30.0f);
    Step(60);
    EXPECT_NEAR(clock.GetLeftTime(), 29.0f, 0.01f) << "a new level's clock starts unpaused";

    // A second Init for the same level changes nothing.
    DataManager::Instance().csvData->GetChallengeDataByID(8)->ConstraintValue = 90;
    // The row now says 90, yet the clock stays near 29: a repeated Init for the same level neither
    // reads the row again nor resets the time already run.
    clock.Init();
    EXPECT_NEAR(clock.GetLeftTime(), 29.0f, 0.01f);
}

TEST_F(CountDownClockTest, TheLayoutSwitchesFollowTheNewCrownGroupAndTheLevelKind) {
    struct Case {
        const char* name;
        bool newCrown;  // the A/B switch
        Rule rule;
        bool switched;  // CountDownTest shows `show` and hides `hid`
    };
    // CountDownTest switches its objects only when the old crown and a Time level come together.
    // The crown objects follow the A/B group alone, whatever the level's rule.
    const Case cases[] = {{"old crown, Time level", false, Rule::Time, true},
                          {"old crown, Count level", false, Rule::Count, false},
                          {"new crown, Time level", true, Rule::Time, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        km::SceneManager::LoadScene("Empty");
        ContrastTest::SetMetas(c.newCrown ? std::vector<int>{ContrastTest::ARCHERY_NEW_UI}
                                          : std::vector<int>{});
        PlayLevel(1, c.rule, 20);
        km::GameObject* shown = km::GameObject::Create("Shown");
        // Shown starts off and Hidden starts on, the unswitched state. The first case must flip
        // both, the other two must leave them alone.
        shown->SetActive(false);
        km::GameObject* hidden = km::GameObject::Create("Hidden");
        auto* test = km::GameObject::Create("CountDownTest")->AddComponent<CountDownTest>();
        // The second handle is empty on purpose: a list with an unset slot must still switch its
        // other objects.
        test->show = {shown->GetHandle(), {}};
        test->hid = {hidden->GetHandle()};

        km::GameObject* oldCrown = km::GameObject::Create("OldCrownObject");
        km::GameObject* newCrown = km::GameObject::Create("NewCrownObject");
        newCrown->SetActive(false);
        auto* oldCtrl = km::GameObject::Create("OldCtrl")->AddComponent<CrownTestCtrl>();
        oldCtrl->_gameObjects = {oldCrown->GetHandle(), {}};
        auto* newCtrl = km::GameObject::Create("NewCtrl")->AddComponent<CrownTestCtrl>();
        newCtrl->isNewCrown = true;
        newCtrl->_gameObjects = {newCrown->GetHandle()};

        // One frame lets the new components start and apply their switches. For "new crown, Time
        // level" that leaves Shown off, Hidden on, the old crown off and the new crown on.
        Step();
        EXPECT_EQ(shown->IsActiveSelf(), c.switched);
        EXPECT_EQ(hidden->IsActiveSelf(), !c.switched);
        EXPECT_EQ(oldCrown->IsActiveSelf(), !c.newCrown);
        EXPECT_EQ(newCrown->IsActiveSelf(), c.newCrown);
    }
}

}  // namespace
