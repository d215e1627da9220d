// The countdown settlement built from its template over a bare match view on level 1: the
// collected amounts with their bonuses, the lottery multiplier, receive and the advert's four
// times, the advert's time-out toast, the parachute's payout inside the result screen, reward
// mode, and that the panel pays and completes once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/time/CountdownSettlement.h"
#include "data/player/Player.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "services/ads/ContrastTest.h"
#include "src/battle/settle/SettleFixture.h"
#include "ui/tips/PurchaseTip.h"

namespace settletest {
namespace {

using Qel::Data::Currency;

class CountdownSettleTest : public SettleTest {
protected:
    void SetUp() override {
        SettleTest::SetUp();
        mediator->doQuitWork = [this] {
            ++gameOvers;
            return true;
        };
    }
    void TearDown() override {
        AdManager::SetRewardedProvider({});
        SettleTest::TearDown();
    }
    static Qel::Data::PlayerShootParam Collected(const std::vector<Currency>& currencies) {
        Qel::Data::PlayerShootParam p = Result(ShootPhase::Gold);
        p.getCurrencies = currencies;
        return p;
    }
    // The in-scene panel set up as the view sets it, its entry clip started.
    CountdownSettlement* Settle(const std::vector<Currency>& currencies) {
        CountdownSettlement* panel = Open<CountdownSettlement>("UnPack/CountDowSettle");
        if (!panel) return nullptr;
        panel->OnSettleCurrency(Collected(currencies));
        panel->PalyEnterAni();
        return panel;
    }
    // Adverts answered by hand: each request's answer is kept.
    void HandAdverts() {
        AdManager::SetRewardedProvider([this](AdManager::Answer a) { answers.push_back(std::move(a)); });
    }
    static std::string Text(const km::Handle<km::Text>& t) { return t.Get()->GetText(); }
    static bool Shown(const km::Handle<km::Button>& b) { return b.Get()->GetGameObject()->IsActiveSelf(); }
    static bool Spinning(const CountdownSettlement& p) { return p.rewardLoading.Get()->IsActiveSelf(); }
    static int TempDiamonds() { return km::Preferences::Instance().GetInt(UIManager::kTempDiamondsKey, 0); }
    static std::string Toast() {
        km::GameObject* tip = km::GameObject::Find("TipPurchase(Clone)");
        PurchaseTip* p = tip ? tip->GetComponent<PurchaseTip>() : nullptr;
        return p ? p->tips.Get()->GetText() : std::string();
    }

    int gameOvers = 0;
    std::vector<AdManager::Answer> answers;
};

// Dollars and diamonds of the collected entries (coins ignored), then the mate bonus rounded up
// and the talent bonus on the dollars only; receive pays them once into the pending currencies and
// ends the match, and the panel stays.
TEST_F(CountdownSettleTest, TheCollectedAmountsWithTheirBonusesArePaidOnceIntoThePendingCurrencies) {
    struct Case {
        const char* name;
        std::vector<Currency> collected;
        float mate;
        int talentLevel;
        int dollars;
        int diamonds;
    };
    const Case cases[] = {
        {"dollars and diamonds, a coin ignored",
         {{CurrencyType::Dollar, 5},
          {CurrencyType::Diamond, 1},
          {CurrencyType::Dollar, 7},
          {CurrencyType::Coin, 9}},
         0.0f,
         0,
         12,
         1},
        {"a mate of 0.25 on 10 rounds up",
         {{CurrencyType::Dollar, 10}, {CurrencyType::Diamond, 3}},
         0.25f,
         0,
         13,
         3},
        {"nothing collected", {}, 0.0f, 0, 0, 0},
        // The talent stays with the player from here on.
        {"talent 1 x 10 % on 15 rounds up", {{CurrencyType::Dollar, 15}}, 0.0f, 1, 17, 0},
        {"the mate, then the talent", {{CurrencyType::Dollar, 10}}, 0.25f, 1, 15, 0},
    };
    Tables().GetTalentByID(5)->increaseParam = 10;
    corvane::GameMateDefine& mate = *Tables().GetGameMateByID(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIManager::TempCoins(0);
        UIManager::TempDiamonds(0);
        ContrastTest::SetMetas(c.mate > 0 ? std::vector<int>{ContrastTest::ADD_GAMEMATE}
                                          : std::vector<int>{});
        if (c.mate > 0) {
            mate.skillResult = c.mate;
            for (int piece : mate.equipments)
                corvane::Player::instance().AddEquipmentFragments(
                    piece, Tables().GetMateEquipmentByID(piece)->maxFragmentCount);
        }
        corvane::Player& player = corvane::Player::instance();
        while (player.GetTalentSkills(5) < c.talentLevel)
            player.AddTalentSkills(5);
        ClearLog();
        gameOvers = 0;
        CountdownSettlement* panel = Settle(c.collected);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(CountLog("No data have been collected", km::LogLevel::Error), c.collected.empty() ? 1 : 0);
        EXPECT_EQ(panel->dollars, c.dollars);
        EXPECT_EQ(panel->diamonds, c.diamonds);
        EXPECT_TRUE(Shown(panel->clickToReceive) && Shown(panel->doubleReward)) << "no buff hides them";
        Seconds(1.6);  // the clip's event at 0.2 s, then 1.27 s of count-up
        EXPECT_EQ(Text(panel->dollarText), std::to_string(c.dollars));
        EXPECT_EQ(Text(panel->diamondText), std::to_string(c.diamonds));

        EXPECT_TRUE(panel->clickToReceive.Get()->Press());
        EXPECT_FALSE(panel->clickToReceive.Get()->IsInteractable());
        EXPECT_FALSE(panel->doubleReward.Get()->IsInteractable());
        panel->ReceiveCurrency();  // a second receive pays nothing
        Step(3);
        EXPECT_EQ(TempCoins(), c.dollars);
        EXPECT_EQ(TempDiamonds(), c.diamonds);
        EXPECT_EQ(gameOvers, 1);
        ASSERT_NE(panel->GetGameObject(), nullptr) << "the in-scene panel stays until the scene changes";
        km::GameObject::Destroy(panel->GetGameObject());
        Step();
    }
}

// A x2 lottery buff: both buttons hidden through the count-up and the badge clip's unscaled length
// after it, the stored result deleted, then the figures count to twice and receive pays twice.
TEST_F(CountdownSettleTest, ALotteryBuffHidesTheButtonsUntilTheAmountsAreDoubled) {
    StoreLottery(100);
    CountdownSettlement* panel = Settle({{CurrencyType::Dollar, 12}, {CurrencyType::Diamond, 1}});
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(Shown(panel->clickToReceive));
    EXPECT_FALSE(Shown(panel->doubleReward));
    Seconds(1.5);  // 0.2 s + 1.27 s: the count-up has ended, the badge plays
    EXPECT_FALSE(LotteryStored());
    km::Image* badge = panel->doubleTips.Get();
    ASSERT_TRUE(badge->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(badge->GetSprite(), panel->buff_1_New);
    EXPECT_EQ(Text(panel->dollarText), "12");
    EXPECT_FALSE(Shown(panel->clickToReceive)) << "the badge's 1 s has not passed";
    Seconds(1.0);
    EXPECT_TRUE(Shown(panel->clickToReceive));
    EXPECT_TRUE(Shown(panel->doubleReward));
    Seconds(0.6);
    EXPECT_EQ(Text(panel->dollarText), "24");
    EXPECT_EQ(Text(panel->diamondText), "2");
    panel->clickToReceive.Get()->Press();
    EXPECT_EQ(TempCoins(), 24);
    EXPECT_EQ(TempDiamonds(), 2);
}

// The advert's double in-scene: four times into the pending currencies and one more advert view
// at once, the figure counts 12 -> 48 over 1 s after the badge, the match ends 1.5 s after the
// count starts.
TEST_F(CountdownSettleTest, TheAdvertPaysFourTimesAndEndsTheMatchAfterItsCount) {
    HandAdverts();
    const int views = corvane::Player::instance().rewardAdViews();
    CountdownSettlement* panel = Settle({{CurrencyType::Dollar, 12}, {CurrencyType::Diamond, 1}});
    ASSERT_NE(panel, nullptr);
    Seconds(1.6);
    ASSERT_TRUE(panel->doubleReward.Get()->Press());
    EXPECT_TRUE(Spinning(*panel));
    ASSERT_EQ(answers.size(), 1u);
    panel->doubleReward.Get()->Press();
    EXPECT_EQ(answers.size(), 1u) << "a second press while the spinner shows is ignored";
    answers[0](true, "", 0);
    EXPECT_FALSE(Spinning(*panel));
    EXPECT_EQ(TempCoins(), 48);
    EXPECT_EQ(TempDiamonds(), 4);
    EXPECT_EQ(corvane::Player::instance().rewardAdViews(), views + 1);
    EXPECT_FALSE(panel->clickToReceive.Get()->IsInteractable());
    EXPECT_EQ(panel->doubleTips.Get()->GetSprite(), panel->buff_4_New);
    const float badge =
        panel->doubleTips.Get()->GetGameObject()->GetComponent<km::ClipPlayer>()->GetStateLength(
            CountdownSettlement::kBadgeAni);
    Seconds(badge + 0.5);
    const int midway = std::stoi(Text(panel->dollarText));
    EXPECT_GT(midway, 12);
    EXPECT_LT(midway, 48);
    Seconds(0.6);
    EXPECT_EQ(Text(panel->dollarText), "48");
    EXPECT_EQ(gameOvers, 0);
    Seconds(0.5);
    EXPECT_EQ(gameOvers, 1) << "1.5 s after the count started";
    Seconds(3);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(TempCoins(), 48);
}

// No advert within 3 s, or no ad network at all: the spinner closes, the toast shows, nothing is
// paid and both buttons still work.
TEST_F(CountdownSettleTest, WithoutAnAdvertTheToastShowsAfterThreeSeconds) {
    for (const bool network : {true, false}) {
        SCOPED_TRACE(network ? "an advert that never comes" : "no ad network");
        if (network)
            HandAdverts();
        else
            AdManager::SetRewardedProvider({});
        const int cancels = AdManager::RewardedCancels();
        CountdownSettlement* panel = Settle({{CurrencyType::Dollar, 12}});
        ASSERT_NE(panel, nullptr);
        panel->doubleReward.Get()->Press();
        Seconds(2.9);
        EXPECT_TRUE(Spinning(*panel));
        Seconds(0.2);
        EXPECT_FALSE(Spinning(*panel));
        EXPECT_EQ(Toast(), "PLEASE TRY AGAIN LATER");
        EXPECT_EQ(AdManager::RewardedCancels(), cancels + (network ? 1 : 0));
        EXPECT_EQ(TempCoins(), 0);
        EXPECT_TRUE(panel->clickToReceive.Get()->IsInteractable());
        EXPECT_TRUE(panel->doubleReward.Get()->IsInteractable());
        km::GameObject::Destroy(panel->GetGameObject());
        Step();
    }
}

// Receive while the double button awaits its advert pays once and ends the match once; the
// advert's success that comes later pays nothing and ends nothing.
TEST_F(CountdownSettleTest, AReceiveWhileTheAdvertIsAwaitedIsTheOnlyPayment) {
    HandAdverts();
    const int cancels = AdManager::RewardedCancels();
    CountdownSettlement* panel = Settle({{CurrencyType::Dollar, 12}});
    ASSERT_NE(panel, nullptr);
    panel->doubleReward.Get()->Press();
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(panel->clickToReceive.Get()->Press());
    EXPECT_EQ(AdManager::RewardedCancels(), cancels + 1);
    EXPECT_FALSE(Spinning(*panel));
    Step(3);
    EXPECT_EQ(TempCoins(), 12);
    EXPECT_EQ(gameOvers, 1);
    answers[0](true, "", 0);
    panel->OnAdResult(true);  // an advert that was already showing answers despite the cancel
    Seconds(5);
    EXPECT_EQ(TempCoins(), 12);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(Toast(), "") << "the cancelled time-out shows nothing either";
}

// Reward mode pays into the player record and destroys only the 3D unlock screen; the parachute's
// panel that goes while its advert is awaited takes its time-out with it.
TEST_F(CountdownSettleTest, RewardModeAndAPanelThatGoesWhileItsAdvertIsAwaited) {
    corvane::Player& player = corvane::Player::instance();
    const int dollars = player.dollars();
    const int diamonds = player.diamonds();
    km::GameObject* unlock = km::GameObject::Create("UnlockPanel3D");
    CountdownSettlement* panel = Open<CountdownSettlement>("UnPack/CountDowSettle");
    ASSERT_NE(panel, nullptr);
    panel->isWinPanel = true;  // the unlock screens set it too
    panel->OnSettleReward_Currency(10, 2, unlock->AddComponent<km::RectTransform>());
    panel->clickToReceive.Get()->Press();
    Step();
    EXPECT_EQ(player.dollars(), dollars + 10);
    EXPECT_EQ(player.diamonds(), diamonds + 2);
    EXPECT_EQ(km::GameObject::Find("UnlockPanel3D"), nullptr);
    EXPECT_NE(panel->GetGameObject(), nullptr);
    EXPECT_EQ(TempCoins(), 0);

    HandAdverts();
    const int cancels = AdManager::RewardedCancels();
    CountdownSettlement* parachute = Open<CountdownSettlement>("UnPack/CountDowSettle");
    ASSERT_NE(parachute, nullptr);
    parachute->isWinPanel = true;
    parachute->doubleReward.Get()->Press();
    km::GameObject::Destroy(parachute->GetGameObject());
    Step();
    EXPECT_EQ(AdManager::RewardedCancels(), cancels + 1) << "the awaited advert is cancelled with its panel";
    Seconds(4);
    EXPECT_EQ(km::GameObject::Find("TipPurchase(Clone)"), nullptr) << "no toast from a panel that is gone";
    answers[0](true, "", 0);
    EXPECT_EQ(player.dollars(), dollars + 10);
}

}  // namespace
}  // namespace settletest
