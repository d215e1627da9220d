// The touch hint and the head-shot label of the shoot-root panel on a 1080 x 1920 screen: which
// touches show the hint, the 4-s blink, a second sequence beside the first, an interruption
// (which hides the hint and runs no quit action), and the head-shot counter with its 5-s label.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/input/Screen.h"
#include "engine/schedule/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shooting/player/PlayerInfo.h"
#include "src/ui/hud/HudFixture.h"
#include "ui/hud/HeadShotCtrl.h"
#include "ui/hud/TouchTipsManager.h"

namespace hudtest {
namespace {

// Sends touches and interruptions to the touch hint and head shots to its neighbour label, steps
// simulated time, and reads the outcome from the panel's objects. Each touch that is accepted
// starts a routine of its own on the hint's object, and Sequences() counts those still running.
// The routines share one visible group, so the first to end hides it while the other runs on.
// Fresh() makes a new panel and ties the quit action to a counter, which it does not reset.
class TouchTipsTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        ASSERT_TRUE(km::Screen::SetResolution(1080, 1920));
        Fresh();
    }
    void Fresh() {
        Panel();
        tips = Find("TouchTips")->GetComponent<TouchTipsManager>();
        tips->doQuitWork = [this] { ++quits; };
    }
    bool Shown() const { return Find("TouchTips/Hint")->IsActiveSelf(); }
    float Alpha() const { return Find("TouchTips/Hint/Image")->GetComponent<km::Image>()->GetAlpha(); }
    // Zero means that no sequence is left running, which a hidden hint alone does not prove.
    int Sequences() const { return km::Routines::HostedCount(tips->GetGameObject()); }
    // The touch is at the middle of the width, so only its height varies.
    void Touch(float y) { tips->tryShowTips({540.0f, y, 0.0f}); }

    TouchTipsManager* tips = nullptr;
    int quits = 0;
};

TEST_F(TouchTipsTest, ATouchInTheUpperHalfShowsTheHintAndOneBelowDoesNot) {
    struct Case {
        float y;
        bool shown;
    };
    // The limit is half of the screen height, 1920 / 2 = 960, and belongs to the upper half: 960
    // shows the hint and 959 does not.
    for (const Case c : {Case{960.0f, true}, Case{959.0f, false}, Case{1919.0f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.y);
        Fresh();
        Touch(c.y);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(tips->isAnimated(), c.shown);
        EXPECT_EQ(Find("TouchTips/Hint/Text")->GetComponent<km::Text>()->GetText(),
                  c.shown ? "Best Control Area" : "");
    }
}

TEST_F(TouchTipsTest, AnUninterruptedBlinkFadesFourTimesInFourSecondsThenHides) {
    Touch(1500.0f);
    // The blink starts at half alpha at once, peaks after 0.5 s and is back at half after 1 s.
    // Four such rounds make the 4 s.
    EXPECT_FLOAT_EQ(Alpha(), 0.5f);
    StepFor(0.5, 1.0 / 60);
    EXPECT_NEAR(Alpha(), 1.0f, 0.05f);
    StepFor(0.5, 1.0 / 60);
    EXPECT_NEAR(Alpha(), 0.5f, 0.05f);
    // This reaches 3.85 s, just short of the end, and the 0.2 s below passes it at 4.05 s.
    StepFor(2.85, 1.0 / 60);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(tips->isAnimated());
    StepFor(0.2, 1.0 / 60);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(tips->isAnimated());
    EXPECT_EQ(Sequences(), 0);
    EXPECT_EQ(quits, 0);
}

TEST_F(TouchTipsTest, ASecondTouchStartsASecondSequenceThatEndsASecondLater) {
    Touch(1500.0f);
    StepFor(1.0, 1.0 / 60);
    Touch(1500.0f);
    EXPECT_EQ(Sequences(), 2);
    // The time is now 4.1 s. The first sequence ended at 4 s, while the second, begun at 1 s, runs
    // until 5 s.
    StepFor(3.1, 1.0 / 60);
    EXPECT_FALSE(Shown()) << "the first sequence hid the group at 4 s";
    EXPECT_EQ(Sequences(), 1);
    // The checks at 4.9 s and 5.1 s enclose the end of the second sequence.
    StepFor(0.8, 1.0 / 60);
    EXPECT_EQ(Sequences(), 1);
    StepFor(0.2, 1.0 / 60);
    EXPECT_EQ(Sequences(), 0) << "the second ended at 5 s";
    EXPECT_EQ(quits, 0);
}

TEST_F(TouchTipsTest, AnInterruptionHidesTheHintSoonAndRunsNoQuitAction) {
    struct Case {
        const char* what;
        double touchAt;       // seconds after the interruption (negative: before)
        double hiddenWithin;  // seconds after the later of touch and interruption
    };
    // The first two cases interrupt at 0.2 s, while the alpha rises, and at 0.7 s, while it falls.
    // In the third a full fade-up of 0.5 s is still to come. The last 0.05 s of each limit is
    // slack for the frame steps.
    const Case cases[] = {
        {"during the fade-up", -0.2, 0.6 + 0.05},
        {"during the fade-down", -0.7, 0.6 + 0.05},
        {"a touch after the flag: its first fade-up, then the end", 0.0, 0.5 + 0.1 + 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        quits = 0;
        trace.clear();
        if (c.touchAt < 0) {
            Touch(1500.0f);
            StepFor(-c.touchAt, 1.0 / 60);
            tips->interrupt();
        } else {
            // The interruption outlasts the moment it is made: a touch after it still shows the
            // hint, but ends after the first fade-up instead of after 4 s.
            tips->interrupt();
            Touch(1500.0f);
        }
        // An interruption does not hide the hint at once; the running fade goes on first.
        EXPECT_TRUE(Shown());
        StepFor(c.hiddenWithin, 1.0 / 60);
        EXPECT_FALSE(Shown());
        EXPECT_FALSE(tips->isAnimated());
        EXPECT_EQ(Sequences(), 0);
        EXPECT_EQ(quits, 0);
        EXPECT_TRUE(Lines("notify").empty());
    }
}

TEST_F(TouchTipsTest, TheHeadShotLabelCountsAndHidesFiveSecondsAfterTheLastOne) {
    HeadShotCtrl* label = Find("HeadShot")->GetComponent<HeadShotCtrl>();
    km::ClipPlayer* ani = label->mAni.Get();
    const auto count = [this] { return Find("HeadShot/Point/Count")->GetComponent<km::Text>()->GetText(); };
    const auto shown = [this] { return Find("HeadShot/Point")->IsActiveSelf(); };
    auto player = std::make_shared<PlayerInfo>();
    label->OnHeadShot(player);
    EXPECT_EQ(player->headShot, 1);
    EXPECT_TRUE(shown());
    EXPECT_EQ(count(), "") << "left as it was";
    EXPECT_TRUE(ani->IsPlaying(HeadShotCtrl::kShowClip));
    // The count is written only when the show clip has ended, so the wait goes just past its
    // length.
    StepFor(ani->GetStateLength(HeadShotCtrl::kShowClip) + 0.05, 1.0 / 60);
    EXPECT_EQ(count(), "x1");
    EXPECT_TRUE(ani->IsPlaying(HeadShotCtrl::kTextClip));
    StepFor(0.5, 1.0 / 60);
    label->OnHeadShot(player);
    // With the label already up, the show clip is not played again, so the text need not wait for
    // it.
    EXPECT_EQ(count(), "x2") << "at once";
    EXPECT_TRUE(ani->IsPlaying(HeadShotCtrl::kTextClip));
    // More than 5 s have passed since the first head shot but only 4.9 s since the second, so the
    // second one restarted the time.
    StepFor(4.9, 1.0 / 60);
    EXPECT_TRUE(shown());
    StepFor(0.2, 1.0 / 60);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(label->isShow);
    // The next one plays the show clip again.
    label->OnHeadShot(player);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(ani->IsPlaying(HeadShotCtrl::kShowClip));
    StepFor(ani->GetStateLength(HeadShotCtrl::kShowClip) + 0.05, 1.0 / 60);
    // The count goes on at 3 because it is kept in the player's info, which outlives the label's
    // hiding.
    EXPECT_EQ(count(), "x3");
}

}  // namespace
}  // namespace hudtest
