// The crown settlement on level 1 (stars 10/20/30): the dollars credited on opening, the count-up
// event, the lottery buff, the crown widget by weapon, the timeline with the view's bars sliding
// away, the interstitial's extra condition, and a continue before the buff.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/settle/CrownSettlementPanel.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "services/ads/ContrastTest.h"
#include "src/battle/settle/SettleFixture.h"
#include "weapons/MateSkillContrl.h"

namespace settletest {
namespace {

// Opens a settlement panel from its template under the fixture's view, moves time on in 60ths of a
// second, and reads the labels, the stored temporary coins and `continued` shortly before and
// after each moment of the panel's timeline. Enter starts the settlement with a Crown result, the
// level's challenge row and the counting continuation; from there the clock drives it, unless a
// test presses the button or closes the advert. Lottery, level row, metas and advert state are
// therefore put in place before Enter. A test that opens a second panel destroys the first and
// steps a frame in between.
class CrownSettleTest : public SettleTest {
protected:
    void SetUp() override {
        SettleTest::SetUp();
        // The crown under test depends on this meta: with it the new crown is expected, and the
        // timeline test empties the list for its star crown case. It is set after the base set-up
        // and before a panel is opened.
        ContrastTest::SetMetas({ContrastTest::ARCHERY_NEW_UI});
    }
    // The default path is the new crown's template. Open reports a missing template or component
    // as a failure and returns null, so the result is checked before the settlement is started,
    // and null is passed on to the test.
    CrownSettlementPanel* Enter(const char* path = "UnPack/SettlePanelOfCrown") {
        CrownSettlementPanel* panel = Open<CrownSettlementPanel>(path);
        if (panel) panel->OnCrownEnter(Result(ShootPhase::Crown, 1234), mediator->challenge, Continuation());
        return panel;
    }
    static std::string Figure(CrownSettlementPanel* p) { return p->coins.Get()->GetText(); }
    static bool Shown(const km::Handle<km::GameObject>& h) { return h.Get()->IsActiveSelf(); }
};

TEST_F(CrownSettleTest, OpeningCreditsTheDollarsAndTheClipCountsThemUp) {
    CrownSettlementPanel* panel = Enter();
    ASSERT_NE(panel, nullptr);
    // A crown pays all three stars of the level, 10 + 20 + 30 = 60. The credit is in the
    // preferences before a frame has run, so the label's count-up is display and not payment.
    EXPECT_EQ(TempCoins(), 60) << "credited on opening";
    EXPECT_EQ(panel->dollar, 60);
    EXPECT_EQ(Figure(panel), "0");
    EXPECT_EQ(panel->score.Get()->GetText(), "Score 1234");
    EXPECT_EQ(panel->textScore.Get()->GetText(), "SCORE");
    Seconds(2.0);  // the entry clip from 1.5 s, CoinAnim at its 0.5 s
    // 120 frames bring the clock to 1.5 + 0.5 = 2.0 s, the moment of the event, so the label still
    // has its opening value.
    EXPECT_EQ(Figure(panel), "0");
    Seconds(0.3);
    // At 2.3 s the count is under way. The strict bounds on both sides accept any easing but not a
    // label that jumps straight to 60.
    const int midway = std::stoi(Figure(panel));
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 60);
    Seconds(0.3);
    EXPECT_EQ(Figure(panel), "60");
    // Still 60 once the label has arrived: the count-up must not credit the dollars a second time.
    EXPECT_EQ(TempCoins(), 60);
}

TEST_F(CrownSettleTest, ATripleBuffAddsTwiceTheDollarsAndIsConsumed) {
    // Item 200 is the triple buff. On top of the 60 from opening it adds 2 * 60 = 120, giving 180,
    // while item 100 in the early continue test adds 60.
    StoreLottery(200);
    CrownSettlementPanel* panel = Enter();
    ASSERT_NE(panel, nullptr);
    // 4.4 s is just short of OnDouble at 4.5 s, so the buff must still be unpaid here; the next
    // 0.2 s crosses that point.
    Seconds(4.4);
    EXPECT_EQ(TempCoins(), 60);
    Seconds(0.2);  // OnDouble at 1.5 + 2.0 + 1.0 s
    EXPECT_EQ(TempCoins(), 180);
    // The stored item goes as the buff is paid, so the same lottery win cannot be paid again by a
    // later settlement.
    EXPECT_FALSE(LotteryStored());
    EXPECT_EQ(panel->doubleTips.Get()->GetSprite(), panel->buff_2_new);
    Seconds(1.0);
    EXPECT_EQ(Figure(panel), "180");
    // The clock is at 5.6 s. The badge came at 4.5 s and holds the continuation back until 5.7 s,
    // later than the 4.5 s of a settlement without a buff.
    EXPECT_EQ(continued, 0) << "the badge's 1.2 s are not over";
    Seconds(0.2);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(TempCoins(), 180);
}

TEST_F(CrownSettleTest, AShotgunLevelShowsItsCrownPowerInEnergyCellsOtherLevelsTheHeart) {
    struct Case {
        const char* name;
        int weapon;
        int power;
    };
    // Both rows carry a crown power of 3, so the rifle case shows that the weapon decides and that
    // a power alone lights no cell.
    for (Case c : {Case{"shotgun, power 3", 2, 3}, Case{"rifle", 1, 3}}) {
        SCOPED_TRACE(c.name);
        // A reference into the table, not a copy: the panel finds the changed weapon and power
        // when it is entered.
        corvane::LevelDefine& row = *Tables().GetLevelByID(kLevel);
        row.fittedWeapon = c.weapon;
        row.crownPower = c.power;
        CrownSettlementPanel* panel = Enter();
        ASSERT_NE(panel, nullptr);
        const bool shotgun = c.weapon == 2;
        EXPECT_EQ(Shown(panel->go_heart), !shotgun);
        EXPECT_EQ(Shown(panel->go_heart_Bg), !shotgun);
        EXPECT_EQ(Shown(panel->go_energy), shotgun);
        EXPECT_EQ(Shown(panel->go_energy_Bg), shotgun);
        km::Transform& cells = panel->go_energy.Get()->GetTransform();
        km::Transform& bgs = panel->go_energy_Bg.Get()->GetTransform();
        for (int i = 0; i < 5; ++i) {
            // With power 3 the cells 0, 1 and 2 are on and 3 and 4 off. For the rifle all five are
            // off in themselves, not just hidden by their parent, because IsActiveSelf ignores the
            // parent's state.
            const bool on = shotgun && i < c.power;
            EXPECT_EQ(cells.GetChild(i)->GetGameObject()->IsActiveSelf(), on) << i;
            EXPECT_EQ(bgs.GetChild(i)->GetGameObject()->IsActiveSelf(), on) << i;
        }
        // The object goes during the following step, so the next case opens its panel without this
        // one beside it.
        km::GameObject::Destroy(panel->GetGameObject());
        Step();
    }
}

TEST_F(CrownSettleTest, TheContinuationRunsAtFourAndAHalfSecondsAfterTheViewsBarsSlideAway) {
    struct Case {
        const char* name;
        bool newCrown;
        const char* path;
    };
    for (Case c : {Case{"new crown", true, "UnPack/SettlePanelOfCrown"},
                   Case{"star crown", false, "UnPack/SettlePanelOfCrownStar"}}) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture, so the count and the bars' positions are put back before
        // each panel.
        continued = 0;
        ContrastTest::SetMetas(c.newCrown ? std::vector<int>{ContrastTest::ARCHERY_NEW_UI}
                                          : std::vector<int>{});
        auto* top = view->rectTop.Get()->GetComponent<km::RectTransform>();
        auto* weapon = view->btn_weapon.Get()->GetComponent<km::RectTransform>();
        // The 12 here and the 34 below lie on the axis each bar must not move along. The top bar
        // slides from (12, 0) to (12, 330) and the weapon button from (0, 34) to (150, 34), so a
        // slide that reset the other coordinate would show.
        top->SetAnchoredPosition({12, 0});
        weapon->SetAnchoredPosition({0, 34});
        // The bare view has no mate skill, so a minimal one is built with just the button the
        // panel is expected to hide.
        km::GameObject* mate = km::GameObject::Create("MateSkill");
        km::GameObject* removeWind = km::GameObject::Create("RemoveWind");
        removeWind->GetTransform().SetParent(&mate->GetTransform());
        mate->AddComponent<MateSkillContrl>()->btn_removeWind =
            removeWind->AddComponent<km::CanvasGroup>()->GetHandleAs<km::CanvasGroup>();
        view->mateSkillContrl = mate->GetComponent<MateSkillContrl>()->GetHandleAs<MateSkillContrl>();
        CrownSettlementPanel* panel = Enter(c.path);
        ASSERT_NE(panel, nullptr);
        Seconds(2.9);  // OnSettle at 1.5 + 0.8 s, then 0.5 s of slide
        EXPECT_EQ(top->GetAnchoredPosition(), glm::vec2(12, 330));
        EXPECT_EQ(weapon->GetAnchoredPosition(), glm::vec2(150, 34));
        EXPECT_FALSE(removeWind->IsActiveSelf()) << "the mate's remove-wind button goes";
        // From 2.9 s this leads to 4.45 s, three frames before the continuation is due; the next
        // 0.1 s passes 4.5 s.
        Seconds(1.55);
        EXPECT_EQ(continued, 0);
        Seconds(0.1);
        EXPECT_EQ(continued, 1);
        EXPECT_FALSE(panel->GetGameObject()->IsActiveSelf());
        km::GameObject::Destroy(panel->GetGameObject());
        Step();
    }
}

// The crown panel's advert also needs the ad manager initialised, and is logged when asked for.
TEST_F(CrownSettleTest, TheInterstitialNeedsTheAdManagerAndContinuesOnce) {
    AdvertReady();
    // The count belongs to AdManager and not to this test, so later values are compared with this
    // starting point.
    const int shows = AdManager::InterstitialShows();
    CrownSettlementPanel* panel = Enter();
    Seconds(4.6);
    EXPECT_EQ(AdManager::InterstitialShows(), shows) << "no advert network";
    // Without the advert the continuation runs at its usual 4.5 s instead of waiting for a close
    // that would not come.
    EXPECT_EQ(continued, 1);
    km::GameObject::Destroy(panel->GetGameObject());
    Step();

    continued = 0;
    trace.clear();
    // Setting a provider is what makes the manager count as initialised here. It gives no answer,
    // which does not matter, as this test asks for no rewarded advert.
    AdManager::SetRewardedProvider([](AdManager::Answer) {});
    ASSERT_TRUE(AdManager::IsInitialized());
    panel = Enter();
    Seconds(4.6);
    EXPECT_EQ(AdManager::InterstitialShows(), shows + 1);
    EXPECT_EQ(CountLines("analytics EVT_INT_AD"), 1) << "logged at the request";
    // The advert is open past 4.5 s and holds the continuation, which then runs inside the close
    // call, with no frame needed in between.
    EXPECT_EQ(continued, 0);
    EXPECT_TRUE(AdManager::CloseInterstitialAd());
    EXPECT_EQ(continued, 1);
    Seconds(2.1);
    // A direct second call, after time for any late timer, must find the settlement already
    // continued.
    panel->Continue();
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(TempCoins(), 120) << "each opening credited its 60 once";
}

TEST_F(CrownSettleTest, AnEarlyContinuePaysAPendingBuffOnce) {
    StoreLottery(100);
    CrownSettlementPanel* panel = Enter();
    // At 1.0 s the entry clip, due at 1.5 s, has not begun, so neither the count-up nor OnDouble
    // has happened when the button is pressed.
    Seconds(1.0);
    ASSERT_TRUE(panel->mButton.Get()->Press());
    EXPECT_EQ(continued, 1);
    // The press itself pays the double buff, 60 + 60 = 120, and removes the stored item, so
    // leaving early costs the player nothing.
    EXPECT_EQ(TempCoins(), 120);
    EXPECT_FALSE(LotteryStored());
    // Runs to 7 s, beyond the usual times of the buff and the continuation, to show that the
    // skipped timeline does neither again.
    Seconds(6);
    EXPECT_EQ(TempCoins(), 120);
    EXPECT_EQ(continued, 1);
}

}  // namespace
}  // namespace settletest
