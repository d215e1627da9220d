// The win settlement on level 1 (stars 10/20/30): the grade's dollars with the mate, talent and
// lottery buff, the count-up, the timeline to the continuation, the star pops and the music, the
// level-end interstitial, and a continue before the payments have run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/settle/GameWinSettle.h"
#include "data/player/Player.h"
#include "services/ads/ContrastTest.h"
#include "src/battle/settle/SettleFixture.h"

namespace settletest {
namespace {

// Drives the win panel with a simulated clock: a test opens it through Play, advances with
// Seconds, then reads the panel's widgets, the pending coins, the continued counter and the trace.
// Whatever the settlement reads, such as a stored buff or an edited level row, is set up before
// Play. Looping tests share one fixture across their cases, so they reset the state they measure
// and destroy the panel before the next case.
class WinSettleTest : public SettleTest {
protected:
    // Returns before any frame has stepped, so callers can check the state at time zero. For a
    // losing phase the continuation has already run by then. Null means the panel could not be
    // opened.
    GameWinSettle* Play(ShootPhase phase) {
        GameWinSettle* panel = Open<GameWinSettle>("UnPack/SettlePanelOfWinNew");
        if (panel) panel->SettleAniPlay(Result(phase, 1234), Continuation());
        return panel;
    }
    static std::string Figure(GameWinSettle* p) { return p->acquireDollars.Get()->GetText(); }
    // The frame of the first trace line that starts with `text` after the frame prefix; -1 if none.
    int FrameOf(const std::string& text) const {
        // A trace line is one prefix character, the frame number, a space and the text, so a line
        // such as "f120 sound X" gives 120.
        for (const std::string& l : Trace())
            if (l.substr(l.find(' ') + 1).starts_with(text)) return std::stoi(l.substr(1, l.find(' ') - 1));
        return -1;
    }
};

// A grade pays the sum of its stars: copper 10, silver 10 + 20 = 30, gold 60. Bonuses multiply
// that sum: 30 x 1.25 = 37.5 is paid as 37, and 55 x 1.2 is paid as 66.
TEST_F(WinSettleTest, TheGradesDollarsWithTheirBonusesGoToThePendingDollars) {
    struct Case {
        const char* name;
        ShootPhase phase;
        int buff;
        int stars[3];
        int talentLevel;
        float mate;
        int credited;
        const char* figure;
    };
    // The talent case comes last: the player's talent level stays for the test.
    const Case cases[] = {
        {"gold", ShootPhase::Gold, 0, {10, 20, 30}, 0, 0.0f, 60, "60"},
        {"silver with a x2 buff", ShootPhase::Silver, 100, {10, 20, 30}, 0, 0.0f, 60, "60"},
        {"any other buff id triples", ShootPhase::Gold, 200, {10, 20, 30}, 0, 0.0f, 180, "180"},
        {"copper", ShootPhase::Copper, 0, {10, 20, 30}, 0, 0.0f, 10, "10"},
        {"crown pays nothing here", ShootPhase::Crown, 0, {10, 20, 30}, 0, 0.0f, 0, "0"},
        {"a mate of 0.25 on 30 drops the fraction", ShootPhase::Silver, 0, {10, 20, 30}, 0, 0.25f, 37, "37"},
        {"talent 2 x 10 % on 55 rounds up to 66", ShootPhase::Gold, 0, {15, 15, 25}, 2, 0.0f, 66, "66"},
    };
    // The increase is in percent per talent level, so level 2 adds 20 %.
    Tables().GetTalentByID(5)->increaseParam = 10;
    corvane::GameMateDefine& rowan = *Tables().GetGameMateByID(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIManager::TempCoins(0);
        // This is the shared table row, edited in place, so all three star values are rewritten
        // for each case.
        corvane::LevelDefine& row = *Tables().GetLevelByID(kLevel);
        row.coinsStar1 = c.stars[0];
        row.coinsStar2 = c.stars[1];
        row.coinsStar3 = c.stars[2];
        if (c.buff) StoreLottery(c.buff);
        // The empty list switches the mate off again. The skill value and the fragments given
        // below are not undone, so without it the talent case would also get the 0.25.
        ContrastTest::SetMetas(c.mate > 0 ? std::vector<int>{ContrastTest::ADD_GAMEMATE}
                                          : std::vector<int>{});
        if (c.mate > 0) {
            rowan.skillResult = c.mate;
            // Fills up every piece the mate uses, which the case relies on for the mate's bonus to
            // count.
            for (int piece : rowan.equipments)
                corvane::Player::instance().AddEquipmentFragments(
                    piece, Tables().GetMateEquipmentByID(piece)->maxFragmentCount);
        }
        corvane::Player& player = corvane::Player::instance();
        // Levels can only be added here, one per pass, never taken back.
        while (player.GetTalentSkills(5) < c.talentLevel)
            player.AddTalentSkills(5);
        continued = 0;
        GameWinSettle* panel = Play(c.phase);
        ASSERT_NE(panel, nullptr);
        // Six seconds outlast the longest timeline, 2.0 + 1.2 + 1.3 = 4.5 s with a buff.
        Seconds(6);
        EXPECT_EQ(TempCoins(), c.credited);
        EXPECT_EQ(Figure(panel), c.figure);
        EXPECT_FALSE(LotteryStored()) << "a buff is consumed by the settlement that applies it";
        EXPECT_EQ(continued, 1);
        // The frame stepped afterwards lets the removal run before the next case opens its own
        // panel.
        km::GameObject::Destroy(panel->GetGameObject());
        Step();
    }
}

TEST_F(WinSettleTest, TheFigureCountsTheBaseThenTheBuffsShare) {
    // Gold: 0 -> 60 over 0.87 s from the 1.2 s event.
    GameWinSettle* gold = Play(ShootPhase::Gold);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(Figure(gold), "0");
    // This is 0.4 s into the 0.87 s count, so the figure must lie strictly between its ends while
    // the credit is already complete.
    Seconds(1.6);
    const int midway = std::stoi(Figure(gold));
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 60);
    EXPECT_EQ(TempCoins(), 60) << "the event credits the whole amount at once";
    Seconds(0.5);
    EXPECT_EQ(Figure(gold), "60");
    km::GameObject::Destroy(gold->GetGameObject());

    // Silver with a x2 buff: 30, then 30 -> 60 from a third of the badge's 1.2 s after 2.0 s.
    UIManager::TempCoins(0);
    StoreLottery(100);
    GameWinSettle* silver = Play(ShootPhase::Silver);
    // The second count starts at 2.0 + 0.4 = 2.4 s, so at 2.3 s the figure still shows the base
    // although the buff's share is already credited.
    Seconds(2.3);
    EXPECT_EQ(Figure(silver), "30");
    EXPECT_EQ(TempCoins(), 60);
    EXPECT_TRUE(silver->doubleTips.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(silver->doubleTips.Get()->GetSprite(), silver->buff_1_new);
    Seconds(0.4);
    const int rising = std::stoi(Figure(silver));
    EXPECT_GT(rising, 30);
    EXPECT_LT(rising, 60);
    // At 3.0 s in total the second count must be over.
    Seconds(0.3);
    EXPECT_EQ(Figure(silver), "60");
}

TEST_F(WinSettleTest, TheContinuationRunsAfterTheClipTheBadgeAndOnePointThreeSeconds) {
    // The two times are measured from Play and bracket the expected moment by 0.05 s on each side,
    // 3.3 s without a buff and 4.5 s with one.
    struct Case {
        const char* name;
        int buff;
        double before, after;
    };
    for (const Case& c :
         {Case{"no buff: 2.0 + 1.3 s", 0, 3.25, 3.35}, Case{"a buff: 2.0 + 1.2 + 1.3 s", 100, 4.45, 4.55}}) {
        SCOPED_TRACE(c.name);
        continued = 0;
        if (c.buff) StoreLottery(c.buff);
        GameWinSettle* panel = Play(ShootPhase::Gold);
        ASSERT_NE(panel, nullptr);
        Seconds(c.before);
        EXPECT_EQ(continued, 0);
        EXPECT_TRUE(panel->GetGameObject()->IsActiveSelf());
        Seconds(c.after - c.before);
        EXPECT_EQ(continued, 1);
        EXPECT_FALSE(panel->GetGameObject()->IsActiveSelf()) << "the panel hides before it continues";
        // Extra time to catch a timer that would continue a second time.
        Seconds(2);
        EXPECT_EQ(continued, 1);
        km::GameObject::Destroy(panel->GetGameObject());
        Step();
    }
}

TEST_F(WinSettleTest, EachEarnedStarPopsWithItsSoundAndTheLobbyMusicFollowsTheWinSound) {
    struct Case {
        ShootPhase phase;
        int stars;
    };
    for (Case c : {Case{ShootPhase::Copper, 1}, Case{ShootPhase::Silver, 2}, Case{ShootPhase::Gold, 3}}) {
        SCOPED_TRACE(static_cast<int>(c.phase));
        // CountLines looks at the whole trace, so without this the silver case would count
        // copper's star too and find 3 instead of 2.
        trace.clear();
        GameWinSettle* panel = Play(c.phase);
        ASSERT_NE(panel, nullptr);
        // Late enough for the stars, both score sounds and the music, yet before the panel hides
        // at 3.3 s.
        Seconds(2.5);
        EXPECT_EQ(CountLines("sound SE_STAR"), c.stars);
        int shown = 0;
        for (const auto& h : panel->list)
            shown += h.Get()->IsActiveSelf() ? 1 : 0;
        // Each earned star brings three objects of the list with it: 3, 6 or 9.
        EXPECT_EQ(shown, 3 * c.stars);
        const km::Handle<km::GameObject> stars[] = {panel->star_1, panel->star_2, panel->star_3};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(stars[i].Get()->IsActiveSelf(), i < c.stars) << i;
        EXPECT_EQ(panel->currScore.Get()->GetText(), "Score 1234");
        EXPECT_EQ(CountLines("sound SE_SETTLE_START"), 1);
        EXPECT_EQ(CountLines("sound SE_SCORE_SHOW"), 2) << "the score event and the count-up event";
        const int win = FrameOf("sound SE_RESULT_WIN");
        const int music = FrameOf("sound BGM_LOBBY");
        // A missing sound gives -1, and two missing ones would differ by 0, so both are checked
        // before subtracting.
        ASSERT_GE(win, 0);
        ASSERT_GE(music, 0);
        EXPECT_NEAR(music - win, 60, 1);
        km::GameObject::Destroy(panel->GetGameObject());
        Step();
    }
}

// The continuation is checked without stepping a frame, because it runs inside Play. The later
// Continue and the 4 s of waiting show that neither a repeated call nor a leftover timer continues
// or pays again.
TEST_F(WinSettleTest, ALoseRecordContinuesAtOnceWithNothingPaid) {
    GameWinSettle* panel = Play(ShootPhase::Fail);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(panel->GetGameObject()->IsActiveSelf());
    panel->Continue();
    Seconds(4);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(TempCoins(), 0);
    EXPECT_FALSE(panel->star_1.Get()->IsActiveSelf());
}

// With the advert forced Loaded, the continue button (shown 2 s after the request) and the
// advert's close both lead on: whichever comes first continues, the other does nothing more.
TEST_F(WinSettleTest, TheInterstitialAndTheContinueButtonContinueOnce) {
    for (bool buttonFirst : {true, false}) {
        SCOPED_TRACE(buttonFirst ? "button, then the advert's close" : "the advert's close, then the button");
        continued = 0;
        trace.clear();
        AdvertReady();
        GameWinSettle* panel = Play(ShootPhase::Gold);
        ASSERT_NE(panel, nullptr);
        // The counter is not reset between rounds, so only its growth is compared.
        const int shows = AdManager::InterstitialShows();
        // Just past 3.3 s, when the continuation would have run had no advert been shown.
        Seconds(3.4);
        EXPECT_EQ(AdManager::InterstitialShows(), shows + 1);
        EXPECT_EQ(continued, 0) << "the advert is showing";
        // Reaches 5.5 s, beyond the button's 2 s delay counted from the request at about 3.3 s.
        Seconds(2.1);
        EXPECT_TRUE(panel->mButton.Get()->GetGameObject()->IsActiveSelf()) << "the fallback button";
        if (buttonFirst) {
            ASSERT_TRUE(panel->mButton.Get()->Press());
            EXPECT_EQ(continued, 1);
            // True shows that the advert was still open after the button had already continued.
            EXPECT_TRUE(AdManager::CloseInterstitialAd());
        } else {
            EXPECT_TRUE(AdManager::CloseInterstitialAd());
            EXPECT_EQ(continued, 1);
            EXPECT_FALSE(panel->GetGameObject()->IsActiveSelf());
            // Called directly in place of a button press, since the panel is hidden by now.
            panel->Continue();
        }
        EXPECT_EQ(continued, 1);
        EXPECT_EQ(TempCoins(), 60) << "nothing paid twice";
        EXPECT_EQ(CountLines("analytics EVT_INT_AD"), 1) << "logged when the advert closes";
        // Otherwise the second round would end at 120 instead of 60.
        UIManager::TempCoins(0);
        km::GameObject::Destroy(panel->GetGameObject());
        Step();
    }
}

TEST_F(WinSettleTest, WithoutABestLevelTheInterstitialNeverShows) {
    // Only the loaded state is set, without AdvertReady, to show that a loaded advert alone is not
    // enough. The continuation then runs at its usual 3.3 s.
    AdManager::SetInterstitialAdState(AdManager::AdState::Loaded);
    const int shows = AdManager::InterstitialShows();
    Play(ShootPhase::Gold);
    Seconds(3.4);
    EXPECT_EQ(AdManager::InterstitialShows(), shows);
    EXPECT_EQ(continued, 1);
}

// A continue at 0.5 s, before the 1.2 s event and the buff: the payments are made then, once, and
// nothing more comes when the panel's clip and timers go on.
TEST_F(WinSettleTest, AnEarlyContinuePaysWhatIsPendingOnce) {
    struct Case {
        const char* name;
        ShootPhase phase;
        int buff;
        int credited;
    };
    // Silver owes 10 + 20 = 30 plus the buff's 30, and both parts are still unpaid at 0.5 s.
    for (Case c : {Case{"gold", ShootPhase::Gold, 0, 60},
                   Case{"silver with a x2 buff", ShootPhase::Silver, 100, 60}}) {
        SCOPED_TRACE(c.name);
        UIManager::TempCoins(0);
        continued = 0;
        if (c.buff) StoreLottery(c.buff);
        GameWinSettle* panel = Play(c.phase);
        ASSERT_NE(panel, nullptr);
        Seconds(0.5);
        ASSERT_TRUE(panel->mButton.Get()->Press());
        EXPECT_EQ(continued, 1);
        // No frame is stepped after the press, so the payment has to happen within the press
        // itself.
        EXPECT_EQ(TempCoins(), c.credited);
        EXPECT_FALSE(LotteryStored());
        // Carries the clock to 5.5 s, past the 4.5 s a buffed settlement takes, so the count-up
        // event, the buff and the final timer would all have had their chance to pay or continue
        // again.
        Seconds(5);
        EXPECT_EQ(TempCoins(), c.credited);
        EXPECT_EQ(continued, 1);
        km::GameObject::Destroy(panel->GetGameObject());
        Step();
    }
}

}  // namespace
}  // namespace settletest
