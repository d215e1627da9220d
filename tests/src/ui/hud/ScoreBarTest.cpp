// The score and medal bar of the shoot-root panel: the bar value and medals of a score, the
// latched medals, the cut bar move and its steps, the crown event by thresholds and on fruit
// levels, short or flat threshold lists, the A/B switch, and the crown-access widget with the
// switch off (the heart on a rifle level, the energy cells on a shotgun level).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/ClipPlayer.h"
#include "engine/events/Messenger.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/ui/hud/HudFixture.h"
#include "ui/hud/CrownAccessInfo.h"
#include "ui/hud/ScoreInfo.h"

namespace hudtest {
namespace {

// Drives the score bar by broadcasting UPDATE_PLAYER_SCORE and reads the outcome from the panel's
// objects, the fields of ScoreInfo and the recorded sounds. Bar() must come before Update(), since
// it makes the panel and gives the bar its thresholds. The fixture counts GET_CROWN in a field
// that runs on from one bar to the next, so tests that check it on a second bar clear it first.
// The value in currentScore changes with the message, while the slider follows over simulated
// time, so time is stepped before its end value is read.
constexpr const char* kBar = "Top/TargetScoreStar/ScoreInfo";

class ScoreBarTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Listening starts before any panel is made, so a crown sent while a bar is being set up
        // would be counted too.
        crowns_ = km::Subscription(km::Messenger::AddListener("GET_CROWN", [this] { ++crowns; }));
    }
    // A new panel's bar set up for `level` with these thresholds.
    ScoreInfo& Bar(std::vector<int32_t> condition, int level = 4) {
        Play(level);
        Panel();
        ScoreInfo* bar = Find(kBar)->GetComponent<ScoreInfo>();
        corvane::ChallengeDataDefine row;
        row.ID = level;
        row.Condition = std::move(condition);
        // Both levels used here, 4 and 5, pass true as the last argument.
        bar->Init(row, level, level > 3);
        return *bar;
    }
    static void Update(int score, bool isBelleDie = false) {
        // The template arguments are spelled out, which fixes the payload as a shared PlayerInfo
        // and a bool whatever the argument expressions deduce to.
        km::Messenger::Broadcast<std::shared_ptr<PlayerInfo>, bool>("UPDATE_PLAYER_SCORE", Scored(score),
                                                                    isBelleDie);
    }
    // One character per medal in the order copper, silver, gold: its initial when the Lit child is
    // active, a dash otherwise. Copper alone gives "c--".
    std::string Medals() const {
        std::string out;
        for (const char* m : {"copper", "silver", "gold"})
            out += Find(std::string(kBar) + "/" + m + "/Lit")->IsActiveSelf() ? m[0] : '-';
        return out;
    }
    float Slider() const {
        return Find(std::string(kBar) + "/Slider")->GetComponent<km::Slider>()->GetValue();
    }
    std::string Text(const std::string& path) const {
        return Find(std::string(kBar) + "/" + path)->GetComponent<km::Text>()->GetText();
    }

    int crowns = 0;
    km::Subscription crowns_;
};

TEST_F(ScoreBarTest, AScoreGivesItsBandValueAndLightsItsMedals) {
    struct Case {
        int score;
        float bar;
        const char* medals;
        int crowns;
    };
    // Each threshold ends a third of the bar, and a score counts by its share of its band. 50 is
    // half of the first band, so 0.5 / 3 = 1/6. Above gold the last band's width goes on counting:
    // 450 is 150 past 300 with a width of 100, so 1 + 1.5 / 3 = 1.5. A negative score gives 0.
    const Case cases[] = {
        {0, 0.0f, "---", 0},   {50, 1.0f / 6, "---", 0}, {100, 1.0f / 3, "c--", 0}, {200, 2.0f / 3, "cs-", 0},
        {300, 1.0f, "csg", 1}, {450, 1.5f, "csg", 1},    {-10, 0.0f, "---", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // The count outlives a pass of the loop, and the 300 case leaves it at 1.
        crowns = 0;
        ScoreInfo& bar = Bar({100, 200, 300});
        Update(c.score);
        EXPECT_NEAR(bar.currentScore, c.bar, 1e-6);
        EXPECT_EQ(Medals(), c.medals);
        EXPECT_EQ(crowns, c.crowns) << "three thresholds: the crown comes with gold";
        StepFor(0.6);
        EXPECT_NEAR(Slider(), std::min(c.bar, 1.0f), 1e-5) << "the bar shows full above gold";
    }
}

TEST_F(ScoreBarTest, MedalsAndTheCrownLatchForTheMatch) {
    ScoreInfo& bar = Bar({100, 200, 300});
    Update(300);
    // The drop below zero lies between two scores that reach gold, so a crown tied to crossing the
    // threshold again would be sent twice.
    Update(-10);
    Update(350);
    EXPECT_EQ(Medals(), "csg");
    EXPECT_EQ(crowns, 1);
    Update(-10);
    EXPECT_EQ(bar.currentScore, 0.0f);
    EXPECT_EQ(Medals(), "csg") << "a penalty puts no medal out";
}

TEST_F(ScoreBarTest, AMoveIsTenStepsAndASecondUpdateCutsTheFirst) {
    Bar({100, 200, 300});
    Update(100);
    std::vector<float> seen;
    // Fourteen samples 0.05 s apart cover 0.7 s, longer than the whole move. A reading is kept
    // only when it differs from the last one, so the size of the list is the number of steps seen.
    for (int i = 0; i < 14; ++i) {
        StepFor(0.05);
        if (seen.empty() || Slider() != seen.back()) seen.push_back(Slider());
    }
    EXPECT_GE(seen.size(), 10u);
    EXPECT_LE(seen.size(), 11u) << "ten steps, an eleventh from rounding";
    EXPECT_NEAR(seen.back(), 1.0f / 3, 1e-5);

    Bar({100, 200, 300});
    Update(100);
    // At 0.2 s the move is under way but not done, so the next update has something to cut.
    StepFor(0.2);
    EXPECT_LT(Slider(), 1.0f / 3);
    Update(200);
    EXPECT_NEAR(Slider(), 1.0f / 3, 1e-6) << "the cut move jumps to its end value";
    // The new move starts from the old one's end value, so one more interval already lies above
    // 1/3.
    StepFor(0.05);
    EXPECT_GT(Slider(), 1.0f / 3);
    // Together with the 0.05 s above this makes 0.6 s, enough for the second move to end.
    StepFor(0.55);
    EXPECT_NEAR(Slider(), 2.0f / 3, 1e-5);
    Update(50);
    StepFor(0.6);
    EXPECT_NEAR(Slider(), 1.0f / 6, 1e-5) << "a lower score moves the bar down";
}

TEST_F(ScoreBarTest, TheCrownComesAtTheFourthThresholdAndNeverOnAFruitLevel) {
    Bar({100, 200, 300, 400});
    // 300 is the third threshold, enough for the crown in a list of three but not in this list of
    // four.
    Update(300);
    EXPECT_EQ(crowns, 0);
    Update(400);
    EXPECT_EQ(crowns, 1);

    crowns = 0;
    // The table row is changed before the bar is set up. The score of 500 is then well past gold,
    // so the missing crown can only come from the fruit entry.
    Tables().GetLevelByID(5)->collectFruit = {"1:2"};
    Bar({100, 200, 300}, 5);
    Update(500);
    EXPECT_EQ(Medals(), "csg");
    EXPECT_EQ(crowns, 0);
}

TEST_F(ScoreBarTest, FlatOrShortThresholdListsGiveFiniteBarValues) {
    ScoreInfo& flat = Bar({100, 300, 300});
    // The third band runs from 300 to 300 and has no width to divide by. It gives exactly 1, and
    // 350 does not rise above that, unlike a score past gold in a band with a width.
    for (int score : {300, 350}) {
        Update(score);
        EXPECT_EQ(flat.currentScore, 1.0f) << score << ": an empty band counts as reached";
    }
    EXPECT_EQ(Medals(), "csg");
    EXPECT_EQ(crowns, 1);

    crowns = 0;
    // The log is cleared so that the count covers the short list alone. The error is already there
    // after Init, before any score arrives.
    ClearLog();
    ScoreInfo& shortList = Bar({100, 200});
    EXPECT_EQ(CountLog("score thresholds", km::LogLevel::Error), 1);
    Update(250);
    // A score far beyond both thresholds still stays at the end of the second band, 2/3, and does
    // not bring the crown, though 200 is the last threshold in the list.
    Update(5000);
    EXPECT_TRUE(std::isfinite(shortList.currentScore));
    EXPECT_NEAR(shortList.currentScore, 2.0f / 3, 1e-3);
    EXPECT_EQ(Medals(), "cs-") << "a missing threshold is unreachable";
    EXPECT_EQ(crowns, 0);
    EXPECT_EQ(CountLog("score thresholds", km::LogLevel::Error), 1) << "once per level";
}

TEST_F(ScoreBarTest, TheSwitchDecidesWhetherTheScoreTextAndWidgetAreDriven) {
    // The switch is set before the panel is made, so each bar is set up and updated under one
    // setting.
    SwitchOn(true);
    ScoreInfo& on = Bar({100, 200, 300});
    EXPECT_EQ(Text("Scores/Copper") + " " + Text("Scores/Silver") + " " + Text("Scores/Gold"), "100 200 300");
    Update(150);
    EXPECT_EQ(Text("Score"), "0") << "the template's text stays";
    EXPECT_FALSE(on.hasCrown);
    EXPECT_EQ(Medals(), "c--");

    SwitchOn(false);
    ScoreInfo& off = Bar({100, 200, 300});
    // With the switch off the text pairs the score with the gold threshold, and it is filled by
    // the setup, before any update.
    EXPECT_EQ(Text("Score"), "0/300");
    Update(150);
    EXPECT_EQ(Text("Score"), "150/300");
    // 150 is only half of the gold threshold, so this flag does not mean that the crown was won.
    EXPECT_TRUE(off.hasCrown);
}

TEST_F(ScoreBarTest, WithTheSwitchOffTheHeartBreaksOnceAfterAnObstacleDiedAndALogoRestoresIt) {
    // The weapon in the level row picks the widget: 0 gives the heart here, 2 gives the energy
    // cells in the shotgun test. It has to be set before the bar is made.
    Tables().GetLevelByID(4)->fittedWeapon = 0;
    Bar({100, 200, 300}, 4);
    const std::string heart = std::string(kBar) + "/CrownAccess/Heart";
    EXPECT_TRUE(Find(heart)->IsActiveSelf());
    EXPECT_TRUE(Find(heart + "/HeartRed")->IsActiveSelf());
    EXPECT_EQ(Find(heart + "/HeartRed")->GetComponent<km::Image>()->GetSpriteName(), "heart_red");
    EXPECT_FALSE(Find(std::string(kBar) + "/CrownAccess/Energy")->IsActiveSelf());
    Update(10);
    Step(3);
    EXPECT_TRUE(Sounds().empty());
    // Three reports with the flag set must give one sound, so breaking the heart is latched.
    for (int i = 0; i < 3; ++i) {
        Update(20 + i, true);
        Step(3);
    }
    EXPECT_EQ(Sounds(), std::vector<std::string>{"sound SE_HEART_BROKEN"});
    EXPECT_TRUE(Find(std::string(kBar) + "/CrownAccess")
                    ->GetComponent<km::ClipPlayer>()
                    ->IsPlaying("HeartBrokenAni"));

    // A target's logo flown onto the broken heart restores it.
    Find(heart + "/HeartRed")->SetActive(false);
    // The broken look is set by hand, so the restoring below does not depend on how far the
    // breaking clip has run.
    Find(heart + "/HeartGray")->SetActive(true);
    km::GameObject* logo = km::GameObject::Create("Logo");
    Find(kBar)->GetComponent<ScoreInfo>()->crownAccessInfo.Get()->PlayFlyTargetLogoAni(nullptr, Scored(0),
                                                                                       logo);
    // The flight ends between 0.45 s and 0.6 s. On landing the logo hides and the red heart
    // replaces the gray one.
    StepFor(0.45);
    EXPECT_TRUE(logo->IsActiveSelf());
    StepFor(0.15);
    EXPECT_FALSE(logo->IsActiveSelf());
    EXPECT_TRUE(Find(heart + "/HeartRed")->IsActiveSelf());
    EXPECT_FALSE(Find(heart + "/HeartGray")->IsActiveSelf());
    EXPECT_LT(glm::length(logo->GetTransform().GetPosition() -
                          Find(heart + "/HeartRed")->GetTransform().GetPosition()),
              1e-3f);
    Step(3);
    // The trace was not cleared, so the earlier sound comes first.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"sound SE_HEART_BROKEN", "sound SE_GETCURRENCY"}));
}

TEST_F(ScoreBarTest, WithTheSwitchOffAShotgunLevelFillsItsCellsFromTheTop) {
    corvane::LevelDefine& row = *Tables().GetLevelByID(4);
    row.fittedWeapon = 2;
    row.crownPower = 3;
    ScoreInfo& bar = Bar({100, 200, 300}, 4);
    EXPECT_EQ(bar.type, WeaponType::Shotgun);
    const std::string cells = std::string(kBar) + "/CrownAccess/Energy/Cells/Cell";
    EXPECT_FALSE(Find(std::string(kBar) + "/CrownAccess/Heart")->IsActiveSelf());
    // With a crown power of 3 the cells 0 to 3 are shown, one more than the power, and cell 4 is
    // hidden.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Find(cells + std::to_string(i))->IsActiveSelf(), i <= 3) << "cell " << i;

    CrownAccessInfo* widget = bar.crownAccessInfo.Get();
    std::vector<int> filled;
    for (int orb = 0; orb < 3; ++orb) {
        km::GameObject* o = km::GameObject::Create("Orb");
        o->GetTransform().SetLocalScale(glm::vec3(0.2f));
        widget->PlayFlyAnimation(nullptr, Scored(0), o);
        StepFor(0.55);
        EXPECT_FALSE(o->IsActiveSelf()) << "the orb hides when it lands";
        // A cell is noted the first time its clip is seen playing. The search keeps a clip still
        // running from an earlier orb from being noted twice, so the list holds the order of
        // filling.
        for (int i = 0; i < 4; ++i)
            if (Find(cells + std::to_string(i))->GetComponent<km::ClipPlayer>()->IsPlaying("EneryAni") &&
                std::find(filled.begin(), filled.end(), i) == filled.end())
                filled.push_back(i);
        // After each of the first two orbs a further 0.6 s passes in silence. The same wait after
        // the third brings the sound.
        if (orb < 2) {
            StepFor(0.6);
            EXPECT_TRUE(Sounds().empty()) << "orb " << orb;
        }
    }
    EXPECT_EQ(filled, (std::vector<int>{2, 1, 0}));
    // The closing sound falls between 0.95 s and 1.15 s after the third orb's start: 0.55 s above,
    // then 0.4 s and 0.2 s here.
    StepFor(0.4);
    EXPECT_TRUE(Sounds().empty());
    StepFor(0.2);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"sound SE_PITH_ON"});
    EXPECT_TRUE(Find(std::string(kBar) + "/CrownAccess")
                    ->GetComponent<km::ClipPlayer>()
                    ->IsPlaying("EnergyCollectedAni"));
}

}  // namespace
}  // namespace hudtest
