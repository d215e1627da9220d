// The shared weapon rules: the stat bars at their edge values, the buyable mark around the price,
// the shortage tip's text by the row's currency, the grade badge, the show orders and the dollar
// purchase.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/player/Player.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/weapons/WeaponFixture.h"
#include "ui/tips/PurchaseTip.h"
#include "weapons/WeaponRules.h"
#include "weapons/WeaponShowContrl.h"
#include "weapons/backpack/PurchaseSuccess.h"

namespace weapontest {
namespace {

// Checks the rules the weapon screens share, from number conversion up to a whole purchase. The
// WeaponStats cases work on plain values and fixed lists and need no fixture, while the
// WeaponRulesTest cases run on the tables, player record and trace set up by WeaponTest. These put
// state and money into the Player singleton, call a rule, and read the outcome from the record,
// the scene objects or the trace. The trace is what proves the order of writes, opened screen and
// report.
TEST(WeaponStats, BarValuesAtTheEdges) {
    struct Case {
        float prepare;
        int bar;
    };
    // A shorter time gives a longer bar, and the result is not held to a slider's range: 0.5 s
    // gives 34 and 3.0 s gives -1. The backpack tests divide by 10 and clamp to the slider's own
    // limits.
    for (const Case& c :
         std::vector<Case>{{0.5f, 34}, {1.0f, 13}, {1.2f, 10}, {1.5f, 6}, {2.0f, 3}, {2.5f, 1}, {3.0f, -1}})
        EXPECT_EQ(WeaponRules::PrepareSpeedBar(c.prepare), c.bar) << c.prepare << " s";
    // Shared by the three integer bars below. The bullet speed rows fit (value - 432) / 64 in
    // whole numbers: 495 gives 63 / 64 = 0, 496 gives 64 / 64 = 1, and 400 gives -32 / 64 = 0.
    struct IntCase {
        int value;
        int bar;
    };
    // Truncated toward zero: 300 gives -2, not -3.
    for (const IntCase& c : std::vector<IntCase>{{400, 0}, {432, 0}, {495, 0}, {496, 1}, {560, 2}, {300, -2}})
        EXPECT_EQ(WeaponRules::BulletSpeedBar(c.value), c.bar) << c.value << " m/s";
    for (const IntCase& c : std::vector<IntCase>{{0, 1}, {40, 4}, {60, 5}, {100, 8}})
        EXPECT_EQ(WeaponRules::ScopeBar(c.value), c.bar) << c.value << " %";
    // The rows fit 0.7 per cartridge rounded to the nearest whole number: 2 gives 1.4, so 1, and 4
    // gives 2.8, so 3. Zero stays 0 here, while a scope of 0 % still shows 1.
    for (const IntCase& c : std::vector<IntCase>{{0, 0}, {1, 1}, {2, 1}, {4, 3}, {6, 4}, {10, 7}})
        EXPECT_EQ(WeaponRules::ShotgunBar(c.value), c.bar) << c.value << " cartridges";
    EXPECT_EQ(WeaponRules::PrepareSpeedText(1.05f), "1.05s");
    EXPECT_EQ(WeaponRules::BulletSpeedText(640), "640m/s");
    EXPECT_EQ(WeaponRules::PercentText(26), "+26%");
}

TEST(WeaponStats, TheBuyableMarkNeedsInStockAndTheWholePrice) {
    struct Case {
        int state;
        int dollars;
        bool buyable;
    };
    const int price = 1000;
    // The InStock rows vary only the money, one dollar either side of the price. The last two rows
    // hold five times the price, so only the state can refuse them.
    for (const Case& c : std::vector<Case>{{corvane::data::InStock, 1000, true},
                                           {corvane::data::InStock, 999, false},
                                           {corvane::data::InStock, 1001, true},
                                           {corvane::data::Inactive, 5000, false},
                                           {corvane::data::Own, 5000, false}})
        EXPECT_EQ(WeaponRules::IsBuyable(c.state, c.dollars, price), c.buyable)
            << c.state << " " << c.dollars;
}

TEST(WeaponStats, TheShowOrdersListTheTwoTypesInAscendingIds) {
    std::vector<int32_t> rifles, shotguns;
    // Ids 81 to 96 make 16 rifles and 61 to 71 make 11 shotguns; the backpack tests expect the
    // same cell counts, so a change to either order must reach them too.
    for (int32_t id = 81; id <= 96; ++id)
        rifles.push_back(id);
    for (int32_t id = 61; id <= 71; ++id)
        shotguns.push_back(id);
    EXPECT_EQ(WeaponShowContrl::rifleShowOrder(), rifles);
    EXPECT_EQ(WeaponShowContrl::ShotGunShowOrder(), shotguns);
    // Addresses are compared, not contents: ShowOrder must hand out the very list, not a copy.
    // Type 0 is rifles, 2 is shotguns, and an unknown type such as 3 gives an empty list.
    EXPECT_EQ(&WeaponShowContrl::ShowOrder(0), &WeaponShowContrl::rifleShowOrder());
    EXPECT_EQ(&WeaponShowContrl::ShowOrder(2), &WeaponShowContrl::ShotGunShowOrder());
    EXPECT_TRUE(WeaponShowContrl::ShowOrder(3).empty());
}

using WeaponRulesTest = WeaponTest;

// Every id of both orders has a common Weapon row, a picture and a badge for its grade.
TEST_F(WeaponRulesTest, EveryListedWeaponHasItsRowPictureAndBadge) {
    // Taken as a copy, so that appending the shotguns leaves the shared rifle order unchanged.
    std::vector<int32_t> ids = WeaponShowContrl::rifleShowOrder();
    // The two iterators come from separate calls, which is valid only because ShotGunShowOrder
    // returns a reference to one lasting list.
    ids.insert(ids.end(), WeaponShowContrl::ShotGunShowOrder().begin(),
               WeaponShowContrl::ShotGunShowOrder().end());
    km::GameObject* obj = km::GameObject::Create("Picture");
    // One image serves all ids, so a sprite may remain from the previous id; the returned bool is
    // what tells whether this one was found.
    km::Image* image = obj->AddComponent<km::Image>();
    for (int32_t id : ids) {
        const corvane::WeaponDefine* row = WeaponRules::Row(id);
        ASSERT_NE(row, nullptr) << id;
        EXPECT_GT(row->isCommon, 0) << id;
        EXPECT_GT(row->bulletLimit, 0) << id;
        EXPECT_TRUE(WeaponRules::ShowWeaponPicture(image, id)) << id;
        EXPECT_TRUE(WeaponRules::ShowGradeBadge(image, row->grade)) << id;
        // Fails for an owned weapon other than 81 or 61, the two starting weapons; it does not
        // require those two to be owned.
        EXPECT_FALSE(corvane::Player::instance().IsWeaponOwn(id) && id != 81 && id != 61) << id;
    }
    EXPECT_EQ(CountLog(">>>>>>>>"), 0);
}

TEST_F(WeaponRulesTest, AGradeOutsideCToSSSWritesTheErrorLineAndNoBadge) {
    km::GameObject* obj = km::GameObject::Create("Badge");
    km::Image* image = obj->AddComponent<km::Image>();
    // A valid badge goes on first, so that the refused grade 6 can be seen to leave the sprite as
    // it was rather than clear it.
    ASSERT_TRUE(WeaponRules::ShowGradeBadge(image, 5));
    const km::SpriteRef sss = image->GetSprite();
    EXPECT_EQ(WeaponRules::GradeName(5), "SSS");
    EXPECT_FALSE(WeaponRules::ShowGradeBadge(image, 6));
    EXPECT_EQ(CountLog(">>>>>>>>没有这个等级枪", km::LogLevel::Error), 1);
    EXPECT_EQ(image->GetSprite(), sss) << "no badge is set";
    EXPECT_EQ(WeaponRules::GradeName(6), "");
}

// The tip is made once and reused; its text follows the currency it is given.
TEST_F(WeaponRulesTest, TheShortageTipTextFollowsTheCurrency) {
    // The caller owns this handle and it starts empty; the first call fills it and later calls
    // find the tip through it.
    km::Handle<km::GameObject> tip;
    struct Case {
        CurrencyType currency;
        const char* text;
    };
    km::GameObject* first = nullptr;
    for (const Case& c : std::vector<Case>{{CurrencyType::Dollar, "NO ENOUGH COINS"},
                                           {CurrencyType::Coin, "NO ENOUGH COINS"},
                                           {CurrencyType::Diamond, "NO ENOUGH DIAMONDS"},
                                           {CurrencyType::RewardAdView, "PLEASE TRY AGAIN LATER"}}) {
        WeaponRules::ShowShortageTip(tip, c.currency);
        ASSERT_NE(tip.Get(), nullptr);
        if (!first) first = tip.Get();
        EXPECT_EQ(tip.Get(), first) << "made once";
        EXPECT_EQ(tip.Get()->GetComponent<PurchaseTip>()->tips.Get()->GetText(), c.text);
    }
    EXPECT_EQ(Lines("ui"), std::vector<std::string>{"ui open TipPurchase(Clone)"});
}

// Equal money buys and leaves 0; a dollar short writes nothing.
TEST_F(WeaponRulesTest, PayingWritesTheMoneyThenOwnOnlyWhenTheDollarsReach) {
    corvane::Player& player = corvane::Player::instance();
    const corvane::WeaponDefine& row = *WeaponRules::Row(84);
    // In stock from the start, so the refusal below comes from the missing dollar alone.
    player.SetWeaponInStock(84);
    player.SetDollars(row.price - 1);
    EXPECT_FALSE(WeaponRules::IsBuyableNow(84));
    EXPECT_FALSE(WeaponRules::PayDollars(row));
    EXPECT_EQ(player.dollars(), row.price - 1);
    EXPECT_FALSE(player.IsWeaponOwn(84));
    player.SetDollars(row.price);
    EXPECT_TRUE(WeaponRules::IsBuyableNow(84));
    EXPECT_TRUE(WeaponRules::PayDollars(row));
    EXPECT_EQ(player.dollars(), 0);
    EXPECT_TRUE(player.IsWeaponOwn(84));
    EXPECT_FALSE(player.IsWeaponInUse(84)) << "a purchase does not equip";
}

// The purchase road writes the money, then Own, then opens the gain screen and reports; short
// dollars show the row's tip and write and report nothing.
TEST_F(WeaponRulesTest, ThePurchaseRoadWritesThenOpensThenReports) {
    corvane::Player& player = corvane::Player::instance();
    corvane::WeaponDefine& row = *Tables().GetWeaponByid(89);
    // Changes the table row itself, so that the tip's currency differs from the dollars actually
    // charged.
    row.currentcyType = static_cast<int32_t>(CurrencyType::Diamond);
    player.SetWeaponInStock(89);
    player.SetDollars(row.price - 1);
    // Drops the lines written by the setup, so that the empty save and analytics checks cover the
    // refused purchase only.
    ClearTrace();
    km::Handle<km::GameObject> tip;
    // Both purchase calls count into this, so the final value of 1 also shows that the refused one
    // never ran its callback.
    int closed = 0;
    EXPECT_EQ(WeaponRules::BuyWithDollars(row, tip, WeaponUnlockType::Shop, [&closed] { ++closed; }),
              nullptr);
    ASSERT_NE(tip.Get(), nullptr);
    EXPECT_EQ(tip.Get()->GetComponent<PurchaseTip>()->tips.Get()->GetText(), "NO ENOUGH DIAMONDS")
        << "the row's currency, though dollars were short";
    EXPECT_TRUE(Lines("save").empty());
    EXPECT_TRUE(Lines("analytics").empty());

    player.SetDollars(row.price + 5);
    ClearTrace();
    PurchaseSuccess* screen =
        WeaponRules::BuyWithDollars(row, tip, WeaponUnlockType::Shop, [&closed] { ++closed; });
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(player.dollars(), 5);
    EXPECT_TRUE(player.IsWeaponOwn(89));
    EXPECT_FALSE(player.IsWeaponInUse(89));
    std::vector<std::string> steps;
    for (const std::string& l : Trace()) {
        // Cuts the frame prefix, so "f12 save player.bin" becomes "save player.bin". A line
        // without a space stays whole, since npos + 1 wraps to 0.
        const std::string text = l.substr(l.find(' ') + 1);
        if (text.starts_with("save player.bin") || text.starts_with("ui open Gain_weaponNew") ||
            text.starts_with("analytics EVT_WEAPON_PURCHASE"))
            steps.push_back(text);
    }
    EXPECT_EQ(steps,
              (std::vector<std::string>{"save player.bin", "save player.bin", "ui open Gain_weaponNew(Clone)",
                                        "analytics EVT_WEAPON_PURCHASE WEAPON_ID=89"}));
    km::GameObject::Destroy(screen->GetGameObject());
    // The callback is checked after a frame has run, once the destroyed screen is gone.
    Step(1);
    EXPECT_EQ(closed, 1);
}

// Collected fragments reaching the count make an Inactive weapon buyable and keep the surplus.
TEST_F(WeaponRulesTest, CompleteFragmentsMakeTheWeaponBuyable) {
    corvane::Player& player = corvane::Player::instance();
    const int32_t max = WeaponRules::Row(85)->maxFragmentCount;
    player.SetFragmentCounts(85, max - 1);
    EXPECT_FALSE(WeaponRules::CompleteFragments(85));
    EXPECT_TRUE(player.IsWeaponInactive(85));
    player.SetFragmentCounts(85, max + 3);
    EXPECT_TRUE(WeaponRules::CompleteFragments(85));
    EXPECT_FALSE(player.IsWeaponInactive(85));
    EXPECT_EQ(player.GetFragmentCounts(85), max + 3);
    // The count is still above the maximum, so it is the state, no longer Inactive, that makes the
    // second call return false.
    EXPECT_FALSE(WeaponRules::CompleteFragments(85)) << "once";
}

}  // namespace
}  // namespace weapontest
