// The weapon shop from its shipped templates: the action area over every standing of the
// selected weapon, the cell labels, purchases in dollars and diamonds (the money written before
// the weapon), the gain screen's equip through the shop, the advert road of an ad-priced
// weapon, activation events, get-by-advert, Back, and the operations nothing calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Trace.h"
#include "engine/prefs/Preferences.h"
#include "frame/core/CurrencyType.h"
#include "frame/startup/Global.h"
#include "localsdk/LocalSdk.h"
#include "services/ads/AdManager.h"
#include "services/ads/weaponoffer/AdRewardPanel.h"
#include "services/bridge/RaveltProxy.h"
#include "src/weapons/shop/ShopFixture.h"
#include "ui/UIManager.h"
#include "ui/tips/PurchaseTip.h"
#include "weapons/backpack/PurchaseSuccess.h"

namespace weapontest {
namespace {

using corvane::Player;
constexpr int kId = 86;  // a rifle of the order, priced in dollars, unlocked at level 3

// Returns a reference into the loaded tables, so a write through it changes the row itself. The
// lookup result is dereferenced unchecked, so the id must have a row; 4242, used below as an
// unknown weapon, must not be passed here.
corvane::WeaponDefine& Row(corvane::TableData& t, int id = kId) {
    return *t.GetWeaponByid(id);
}
// Edits the row in place. Tests that check labels call it before Open, so that the panel builds
// its cells from the new price and currency.
void SetPriced(corvane::WeaponDefine& row, CurrencyType currency, int price) {
    row.currentcyType = static_cast<int32_t>(currency);
    row.price = price;
}
// weaponName is a handle to a component, so the test goes through its GameObject. IsActiveSelf
// reads the label's own flag and ignores hidden parents.
bool CellNameShown(const WeaponItemUI& cell) {
    return cell.weaponName.Get()->GetGameObject()->IsActiveSelf();
}

// ---- the action area ----

enum class Standing { InUse, Own, AdRewardNotOwn, InStockNew, InStock, Inactive400, Inactive399 };
// One row per standing. The name becomes the suffix of the generated test, so it must be unique
// and hold only letters, digits or underscores.
struct AreaCase {
    const char* name;
    Standing standing;
    const char* shown;  // the one group of the action area shown
};
// The last two rows pin the border for an Inactive weapon: unlock level 399 still shows the unlock
// group, 400 shows the stay-tuned one. The newly unlocked row lists what shows right after
// selection, before its clip has run.
const AreaCase kAreas[] = {
    {"inUse", Standing::InUse, "equipedImage"},
    {"own", Standing::Own, "equipImage"},
    {"adRewardNotOwn", Standing::AdRewardNotOwn, "btnAdRewardGet"},
    {"inStockNewlyUnlocked", Standing::InStockNew, "unlocking"},
    {"inStock", Standing::InStock, "goPurchase"},
    {"inactive400", Standing::Inactive400, "StayTunedFor"},
    {"inactive399", Standing::Inactive399, "unlocking"},
};

class ShopAreaTest : public ShopTest, public testing::WithParamInterface<AreaCase> {
protected:
    // Collects the names of the visible groups into a set, so one comparison fails on a missing
    // group and on an extra one alike. A new group of the action area must be added here, or the
    // tests cannot notice it.
    std::set<std::string> ShownGroups() const {
        std::set<std::string> out;
        const std::pair<const char*, km::Handle<km::GameObject>> groups[] = {
            {"equipImage", shop->equipImage},      {"equipedImage", shop->equipedImage},
            {"goPurchase", shop->goPurchase},      {"StayTunedFor", shop->StayTunedFor},
            {"unlocking", shop->unlocking},        {"adCountDown", shop->adCountDown},
            {"rewardLoading", shop->rewardLoading}};
        for (const auto& [name, h] : groups)
            if (Shown(h)) out.insert(name);
        // The button is held as a component and not as a GameObject handle, so it cannot join the
        // array above and is checked by its own active flag.
        if (shop->btnAdRewardGet.Get()->GetGameObject()->IsActiveSelf()) out.insert("btnAdRewardGet");
        return out;
    }
};

// Puts the weapon into one standing, opens the shop, selects the weapon and compares the whole set
// of visible groups. The newly unlocked case then goes on through its clip and a second selection.
TEST_P(ShopAreaTest, TheActionAreaFollowsTheSelectedWeaponsStanding) {
    const AreaCase& c = GetParam();
    Player& player = Player::instance();
    const int id = c.standing == Standing::AdRewardNotOwn ? 94 : kId;
    corvane::WeaponDefine& row = Row(Tables(), id);
    // All state is written before Open, so the panel is built from it. The AdRewardNotOwn case
    // writes no weapon state: for weapon 94 the best level is enough to bring up the offer.
    switch (c.standing) {
        case Standing::InUse:
            // Being in use builds on being owned, so ownership is written first.
            player.SetWeaponOwn(id);
            player.SetWeaponInUse(id);
            break;
        case Standing::Own:
            player.SetWeaponOwn(id);
            break;
        case Standing::InStockNew:
            // Ad-priced, with the advert cool-down running: the cool-down shows with the buy area.
            SetPriced(row, CurrencyType::RewardAdView, 3);
            // A static flag, set by hand because no advert has run in this case. It is what makes
            // adCountDown appear beside the buy area further down.
            UIManager::IsAdCountDown = true;
            // The preference under the weapon's name tells whether its unlock has been seen: -1
            // means not yet. Selecting the weapon plays the clip and turns the value into 1, which
            // is checked below.
            km::Preferences::Instance().SetInt(row.name, -1);
            player.SetWeaponInStock(id);
            break;
        case Standing::InStock:
            player.SetWeaponInStock(id);
            break;
        case Standing::Inactive400:
            row.unlockLevel = 400;
            break;
        case Standing::Inactive399:
            row.unlockLevel = 399;
            break;
        case Standing::AdRewardNotOwn:
            BestLevel(5);  // the watch-ads offer opens after level 3
            break;
    }
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Select(id));
    EXPECT_EQ(ShownGroups(), std::set<std::string>{c.shown});
    EXPECT_TRUE(Shown(shop->unlockPoint));
    // The label carries four leading spaces, so an unlock level of 3 reads "    LV 3".
    EXPECT_EQ(TextOf(shop->unlockCondition), "    LV " + std::to_string(row.unlockLevel));
    if (c.standing != Standing::InStockNew) return;

    km::ClipPlayer* clip = shop->animation.Get();
    EXPECT_TRUE(clip->IsPlaying(WeaponShopPanel::kUnlockClip));
    EXPECT_EQ(km::Preferences::Instance().GetInt(row.name), 1);
    // The wait is the clip length divided by 1.2, counted in frames at 60 a second and rounded up.
    // A clip of 2.4 s would give 2.4 / 1.2 * 60 = 120 frames.
    const int frames =
        static_cast<int>(std::ceil(clip->GetStateLength(WeaponShopPanel::kUnlockClip) / 1.2f * 60.0f));
    // Stops two frames short of the expected moment, then the next step of three ends one frame
    // past it. The delay is thus pinned to a narrow window without relying on the exact frame.
    Step(frames - 2);
    EXPECT_EQ(ShownGroups(), std::set<std::string>{"unlocking"}) << "the buy area waits for the clip / 1.2";
    Step(3);
    // The delayed step adds the buy area but does not hide the unlock group; that group goes away
    // with the next selection.
    EXPECT_EQ(ShownGroups(), (std::set<std::string>{"unlocking", "goPurchase", "adCountDown"}));
    // Seen now: selecting it again goes straight to the buy area.
    ASSERT_TRUE(Select(81));
    // Weapon 81 is selected in between so that this is a real change of selection. The preference
    // is 1 by now, so no clip plays and the buy area shows at once.
    ASSERT_TRUE(Select(id));
    EXPECT_FALSE(clip->IsPlaying(WeaponShopPanel::kUnlockClip));
    EXPECT_EQ(ShownGroups(), (std::set<std::string>{"goPurchase", "adCountDown"}));
}

INSTANTIATE_TEST_SUITE_P(Standings, ShopAreaTest, testing::ValuesIn(kAreas),
                         [](const testing::TestParamInfo<AreaCase>& info) {
                             return std::string(info.param.name);
                         });

// The delayed buy area of a newly unlocked weapon never shows once the shop is gone, nor over a
// weapon selected meanwhile.
TEST_F(ShopTest, TheUnlockClipsDelayedStepTouchesNothingLater) {
    // Covers two ways the delayed step can come too late: another weapon is selected before it is
    // due, or the shop is destroyed.
    corvane::WeaponDefine& row = Row(Tables());
    Player::instance().SetWeaponInStock(kId);
    km::Preferences::Instance().SetInt(row.name, -1);
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Select(kId));
    ASSERT_TRUE(Select(82));  // Inactive: `unlocking`
    // 70 frames, a little over a second, give the delayed step time to come due. If it did not
    // check the selection, goPurchase would now show over weapon 82.
    Step(70);
    EXPECT_FALSE(Shown(shop->goPurchase));

    // The first selection has used up the not-yet-seen mark, so it is set back to -1 to start the
    // clip and its delay again.
    km::Preferences::Instance().SetInt(row.name, -1);
    ASSERT_TRUE(Select(kId));
    // Destroyed while the delayed step is still pending. The handle must read null afterwards and
    // no error line may appear.
    km::GameObject::Destroy(shop->GetGameObject());
    Step(70);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(Lines("error"), std::vector<std::string>{});
}

// ---- the cells ----

enum class CellStanding { InUse, Own, AdRewardNotOwn, InStock, Inactive };
TEST_F(ShopTest, CellLabelsFollowTheStandingAndTheNamePreference) {
    struct Expect {
        CellStanding standing;
        bool name, equip, price, unlock;
    };
    // Columns are name, equip mark, price and unlock text. A weapon in stock hides its name behind
    // the price, and an Inactive one shows just its unlock text.
    const Expect standings[] = {{CellStanding::InUse, true, true, false, false},
                                {CellStanding::Own, true, false, false, false},
                                {CellStanding::AdRewardNotOwn, true, false, false, false},
                                {CellStanding::InStock, false, false, true, false},
                                {CellStanding::Inactive, false, false, false, true}};
    // Runs all five standings against three values of the preference, 15 openings in all. The
    // expected labels do not depend on the preference; the new mark does.
    for (const Expect& e : standings)
        for (const int pref : {-1, 1, 0}) {  // 0: no preference
            SCOPED_TRACE(testing::Message()
                         << "standing " << static_cast<int>(e.standing) << " pref " << pref);
            Player& player = Player::instance();
            const int id = e.standing == CellStanding::AdRewardNotOwn ? 94 : kId;
            if (e.standing == CellStanding::AdRewardNotOwn) BestLevel(5);  // the offer opens after level 3
            const std::string& name = Row(Tables(), id).name;
            if (pref == 0)
                km::Preferences::Instance().DeleteKey(name);
            else
                km::Preferences::Instance().SetInt(name, pref);
            // Inactive and AdRewardNotOwn have no branch: the first is the state the record is
            // reset to after each round, the second follows from the best level set above.
            if (e.standing == CellStanding::InUse) {
                player.SetWeaponOwn(id);
                player.SetWeaponInUse(id);
            } else if (e.standing == CellStanding::Own) {
                player.SetWeaponOwn(id);
            } else if (e.standing == CellStanding::InStock) {
                player.SetWeaponInStock(id);
            }
            ASSERT_NE(Open(), nullptr);
            const WeaponItemUI& cell = *Cell(id);
            EXPECT_EQ(CellNameShown(cell), e.name);
            EXPECT_EQ(Shown(cell.equip), e.equip);
            EXPECT_EQ(Shown(cell.price), e.price);
            EXPECT_EQ(Shown(cell.Unlock), e.unlock);
            // The new mark needs both conditions: in stock and a preference of exactly -1. A
            // missing preference does not count as new.
            EXPECT_EQ(Shown(cell.newSign), e.standing == CellStanding::InStock && pref == -1);
            if (e.standing == CellStanding::AdRewardNotOwn) {
                EXPECT_EQ(TextOf(cell.weaponName), "Watch video");
            }
            // Back to a fresh record for the next row.
            km::GameObject::Destroy(shop->GetGameObject());
            // One frame lets the destruction finish before the next round opens another shop.
            Step(1);
            // Weapon 81 takes the place back first, so that the tested weapon is no longer in use
            // when its state is set to Inactive.
            player.SetWeaponInUse(81);
            for (auto& entry : *Record().mutable_weapons())
                if (entry.key() == id) entry.set_value(corvane::data::Inactive);
        }
}

TEST_F(ShopTest, CellPricesAndUnlockTexts) {
    Player& player = Player::instance();
    // The same price is written in two ways: the cell shortens 2500000 to "2500K", while the
    // purchase button of the action area keeps all the digits.
    SetPriced(Row(Tables()), CurrencyType::Dollar, 2500000);
    player.SetWeaponInStock(kId);
    // Level 301 gives "SOON" in place of a number, in contrast to weapon 82, which reads "LV 3".
    Row(Tables(), 87).unlockLevel = 301;
    // Weapon 16 (the gift rifle of the built tables) shows LV 25 whatever its level.
    Row(Tables(), 16).unlockLevel = 7;
    ASSERT_NE(Open(), nullptr);

    EXPECT_EQ(TextOf(Cell(kId)->weaponPriceTxt), "2500K");
    EXPECT_EQ(Cell(kId)->currencyKind.Get()->GetSprite(), Cell(kId)->img_Dollar);
    ASSERT_TRUE(Select(kId));
    EXPECT_EQ(TextOf(shop->purchaseTxt), "2500000");
    EXPECT_EQ(shop->imgCurrency.Get()->GetSprite(), Cell(kId)->img_Dollar);
    EXPECT_EQ(TextOf(Cell(87)->unlockInfo), "SOON");
    EXPECT_EQ(TextOf(Cell(82)->unlockInfo), "LV 3");

    // The cell for weapon 16 is built by hand from the template. Its id and shop handle are set
    // before InitializeData, which fills the labels from them.
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::Weapon_Item));
    WeaponItemUI* cell16 = obj->GetComponent<WeaponItemUI>();
    cell16->weaponId = 16;
    cell16->weaponShop = handle;
    cell16->InitializeData();
    EXPECT_EQ(TextOf(cell16->unlockInfo), "LV 25");
    ASSERT_TRUE(Press(cell16->btn));
    EXPECT_EQ(TextOf(shop->unlockCondition), "    LV 25");

    // A cell without a row logs and does nothing.
    km::GameObject* lost = UnPackTemplates::Instantiate(std::string(ResourcePaths::Weapon_Item));
    WeaponItemUI* none = lost->GetComponent<WeaponItemUI>();
    none->weaponId = 4242;
    none->weaponShop = handle;
    none->InitializeData();
    // Clears what InitializeData may have logged for the unknown id, so the counts below belong to
    // the press alone.
    ClearTrace();
    ASSERT_TRUE(Press(none->btn));
    EXPECT_EQ(ErrorsWith(WeaponItemUI::kNoRow), 1);
    EXPECT_EQ(CountSound("SE_CHANGEWEAPON"), 0);
    // The failed press leaves the selection where it was, on the cell pressed before.
    EXPECT_EQ(shop->mWeapon.Get(), cell16);
}

// An ad-priced InStock weapon whose views reach its price shows "price/price" with the new mark
// and is made Own with the gain screen on its first click.
TEST_F(ShopTest, AnAdPricedWeaponWithEnoughViewsCompletesOnItsFirstClick) {
    Player& player = Player::instance();
    SetPriced(Row(Tables()), CurrencyType::RewardAdView, 3);
    // Five views against a price of 3: the label is capped at "3/3" instead of showing "5/3".
    player.SetRewardAdViews(5);
    player.SetWeaponInStock(kId);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(TextOf(Cell(kId)->weaponPriceTxt), "3/3");
    EXPECT_TRUE(Shown(Cell(kId)->newSign));
    EXPECT_EQ(Cell(kId)->currencyKind.Get()->GetSprite(), Cell(kId)->img_Ad);
    ClearTrace();
    ASSERT_TRUE(Select(kId));
    EXPECT_TRUE(player.IsWeaponOwn(kId));
    // Completing the weapon does not spend the views, so the count stays at 5 and still serves
    // other ad-priced weapons.
    EXPECT_EQ(player.rewardAdViews(), 5);
    EXPECT_FALSE(Shown(Cell(kId)->newSign));
    EXPECT_TRUE(CellNameShown(*Cell(kId)));
    EXPECT_EQ(LinesStarting("ui", "ui open Gain_weaponNew(Clone)"), 1);
    EXPECT_TRUE(shop->IsOpenUnlockView);
}

// An ad-priced Inactive weapon with enough views waits for its unlock level's reward.
TEST_F(ShopTest, AnAdPricedInactiveWeaponWaitsForItsLevelsReward) {
    Player& player = Player::instance();
    corvane::WeaponDefine& row = Row(Tables());
    SetPriced(row, CurrencyType::RewardAdView, 3);
    player.SetRewardAdViews(5);
    // Guards the setup: had the level's reward been collected already, the weapon would be granted
    // on the first selection and the first half would prove nothing.
    ASSERT_EQ(player.GetLevelRewardGainCount(row.unlockLevel), 0);
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Select(kId));
    EXPECT_TRUE(player.IsWeaponInactive(kId));
    EXPECT_EQ(LinesStarting("ui", "ui open Gain_weaponNew"), 0);

    // One collected reward for the unlock level is the missing condition. Selecting 81 and coming
    // back makes the shop check the weapon again, and this time it becomes Own.
    player.SetLevelRewardGainCount(row.unlockLevel, 1);
    ASSERT_TRUE(Select(81));
    ASSERT_TRUE(Select(kId));
    EXPECT_TRUE(player.IsWeaponOwn(kId));
    EXPECT_EQ(km::Preferences::Instance().GetInt(row.name), 1);
    EXPECT_EQ(LinesStarting("ui", "ui open Gain_weaponNew(Clone)"), 1);
}

// ---- purchases ----

// The record's state at each save: "dollars diamonds state-of-kId".
class ShopBuyTest : public ShopTest {
protected:
    // Replaces the trace sink with one that also takes a snapshot of the live record whenever
    // player.bin is saved. A final check of the balance could not show the order of the two
    // writes; the snapshots can.
    void WatchSaves() {
        km::Trace::Enable([this](std::string_view line) {
            // Lines must still go into trace, because the tests and their helpers count events
            // there.
            trace.emplace_back(line);
            if (line.find(" save player.bin") == std::string_view::npos) return;
            const Player& p = Player::instance();
            saves.push_back(std::to_string(p.dollars()) + " " + std::to_string(p.diamonds()) + " " +
                            std::to_string(WeaponItemUI::StateOf(kId)));
        });
    }
    std::vector<std::string> saves;
};

// The balance equals the price, the lowest amount that can buy. State 1 is in stock and 2 is
// owned, so "0 0 1" then "0 0 2" proves the money was saved before the weapon.
TEST_F(ShopBuyTest, ExactlyThePriceBuysWithTheMoneyWrittenFirst) {
    Player& player = Player::instance();
    const int price = Row(Tables()).price;
    player.SetDollars(price);
    player.SetWeaponInStock(kId);
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Select(kId));
    ClearTrace();
    WatchSaves();
    ASSERT_TRUE(Press(shop->equip_purchase));
    EXPECT_EQ(player.dollars(), 0);
    EXPECT_TRUE(player.IsWeaponOwn(kId));
    EXPECT_FALSE(player.IsWeaponInUse(kId));
    EXPECT_EQ(saves, (std::vector<std::string>{"0 0 1", "0 0 2"})) << "the money, then the weapon";
    std::vector<std::string> steps;
    for (const std::string& l : trace) {
        // Cuts off the first field of the line, up to the first space, so that the comparison does
        // not depend on it.
        const std::string text = l.substr(l.find(' ') + 1);
        if (text.starts_with("save player.bin") || text.starts_with("ui open Gain_weaponNew") ||
            text.starts_with("analytics EVT_WEAPON_PURCHASE"))
            steps.push_back(text);
    }
    EXPECT_EQ(steps,
              (std::vector<std::string>{"save player.bin", "save player.bin", "ui open Gain_weaponNew(Clone)",
                                        "analytics EVT_WEAPON_PURCHASE WEAPON_ID=86"}));
    EXPECT_EQ(TextOf(shop->dollarTxt), "0");
    EXPECT_TRUE(Shown(shop->equipImage));
    EXPECT_FALSE(Shown(shop->goPurchase));
    EXPECT_FALSE(Shown(shop->currDispaly)) << "the model hides under the gain screen";
    // Selecting another weapon makes a new model while the gain screen is open; it has to stay
    // hidden as well.
    ASSERT_TRUE(Select(85));
    EXPECT_FALSE(Shown(shop->currDispaly)) << "a model made meanwhile starts hidden";

    PurchaseSuccess* gain = shop->purchaseSuss.Get();
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->shopPanel.Get(), shop);
    // Closing the gain screen is what clears IsOpenUnlockView and brings the model back, one frame
    // later.
    km::GameObject::Destroy(gain->GetGameObject());
    Step(1);
    EXPECT_FALSE(shop->IsOpenUnlockView);
    EXPECT_TRUE(Shown(shop->currDispaly));
}

TEST_F(ShopBuyTest, OneShortShowsTheRowsCurrencyTipAndWritesNothing) {
    const struct {
        CurrencyType currency;
        const char* tip;
    } cases[] = {{CurrencyType::Dollar, "NO ENOUGH COINS"}, {CurrencyType::Diamond, "NO ENOUGH DIAMONDS"}};
    for (const auto& c : cases) {
        Player& player = Player::instance();
        SetPriced(Row(Tables()), c.currency, 1000);
        // The row's own currency is one short, 999 against 1000, while the other holds 5000. A
        // purchase that looked at the wrong balance would go through and fail the test.
        player.SetDollars(c.currency == CurrencyType::Dollar ? 999 : 5000);
        player.SetDiamonds(c.currency == CurrencyType::Diamond ? 999 : 5000);
        player.SetWeaponInStock(kId);
        ASSERT_NE(Open(), nullptr);
        ASSERT_TRUE(Select(kId));
        ClearTrace();
        ASSERT_TRUE(Press(shop->equip_purchase));
        EXPECT_TRUE(Lines("save").empty());
        EXPECT_TRUE((WeaponItemUI::StateOf(kId) == corvane::data::InStock));
        ASSERT_NE(shop->NoEnoughCoin.Get(), nullptr);
        EXPECT_EQ(shop->NoEnoughCoin.Get()->GetComponent<PurchaseTip>()->tips.Get()->GetText(), c.tip);
        km::GameObject::Destroy(shop->GetGameObject());
        Step(1);
    }
}

// 1501000 minus 1000 leaves 1500000, shown as "1500K", although the opening balance was written in
// full. The dollars stay at 7, so just one currency is touched.
TEST_F(ShopBuyTest, ADiamondPurchaseShowsTheRestInShortForm) {
    Player& player = Player::instance();
    SetPriced(Row(Tables()), CurrencyType::Diamond, 1000);
    player.SetDiamonds(1501000);
    player.SetDollars(7);
    player.SetWeaponInStock(kId);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(TextOf(shop->diamondTxt), "1501000");
    ASSERT_TRUE(Select(kId));
    WatchSaves();
    ASSERT_TRUE(Press(shop->equip_purchase));
    EXPECT_EQ(player.diamonds(), 1500000);
    EXPECT_EQ(player.dollars(), 7);
    EXPECT_EQ(TextOf(shop->diamondTxt), "1500K");
    EXPECT_EQ(saves, (std::vector<std::string>{"7 1500000 1", "7 1500000 2"}));

    // A Coin-priced row buys nothing.
    SetPriced(Row(Tables(), 87), CurrencyType::Coin, 10);
    player.SetWeaponInStock(87);
    ASSERT_TRUE(Select(87));
    // Drops the snapshots of the diamond purchase, so any entry after the next press must come
    // from the Coin-priced row.
    saves.clear();
    ASSERT_TRUE(Press(shop->equip_purchase));
    EXPECT_TRUE(saves.empty());
    EXPECT_TRUE((WeaponItemUI::StateOf(87) == corvane::data::InStock));
}

// The gain screen's main button equips through the shop: the mark moves from the type's previous
// cell to the new weapon.
TEST_F(ShopBuyTest, TheGainScreensButtonEquipsThroughTheShop) {
    Player& player = Player::instance();
    player.SetDollars(Row(Tables()).price);
    player.SetWeaponInStock(kId);
    ASSERT_NE(Open(), nullptr);
    // Index 0 is the rifle type, whose equipped cell starts as 81. The shop needs this handle
    // later to know which cell loses its mark.
    ASSERT_EQ(shop->currEquiped[0].Get(), Cell(81));
    ASSERT_TRUE(Select(kId));
    ASSERT_TRUE(Press(shop->equip_purchase));
    Step(1);
    PurchaseSuccess* gain = shop->purchaseSuss.Get();
    ASSERT_NE(gain, nullptr);
    ClearTrace();
    // This one press closes the gain screen, puts the weapon in use, moves the mark and shows the
    // model again.
    ASSERT_TRUE(Press(gain->purchase));
    Step(1);
    EXPECT_EQ(shop->purchaseSuss.Get(), nullptr);
    EXPECT_TRUE(player.IsWeaponInUse(kId));
    EXPECT_EQ(CountSound("SE_CHANGEWEAPON"), 1);
    EXPECT_FALSE(Shown(Cell(81)->equip));
    EXPECT_TRUE(Shown(Cell(kId)->equip));
    EXPECT_EQ(shop->currEquiped[0].Get(), Cell(kId));
    EXPECT_TRUE(Shown(shop->equipedImage));
    EXPECT_FALSE(Shown(shop->equipImage));
    EXPECT_TRUE(Shown(shop->currDispaly));
}

// ---- the advert road ----

class ShopAdTest : public ShopTest {
protected:
    // Order matters: the local SDK gets its settings before RaveltProxy::Init, and the managers
    // are added after that. The wait for initialisation ends after 120 frames at the latest and is
    // skipped when the settings say it will not initialise.
    void StartAds(localsdk::Settings s) {
        localsdk::LocalSdk::Install(s);
        RaveltProxy::Init();
        km::GameObject* global = km::GameObject::Create("Global");
        global->AddComponent<AdManager>();
        global->AddComponent<UIManager>();
        for (int i = 0; i < 120 && s.init && !AdManager::IsInitialized(); ++i)
            Step();
    }
    // Price and stock are set before Open, and the weapon is left selected, so the caller can
    // press the purchase button straight away.
    void AdPriced(int price) {
        SetPriced(Row(Tables()), CurrencyType::RewardAdView, price);
        Player::instance().SetWeaponInStock(kId);
        ASSERT_NE(Open(), nullptr);
        ASSERT_TRUE(Select(kId));
    }
    // Steps until the spinner hides, for at most 480 frames or 8 s. Running out of time raises no
    // failure here; the caller's checks have to catch it.
    void WaitSpinner() {
        for (int i = 0; i < 60 * 8 && Shown(shop->rewardLoading); ++i)
            Step();
    }
};

// The first advert leaves the weapon at 1/2 and starts the cool-down, the second reaches the price
// and pays out. Both go through the same purchase button.
TEST_F(ShopAdTest, TwoAdvertsCollectAWeaponOfPriceTwo) {
    localsdk::Settings s;
    s.fillRewarded = {localsdk::Fill::Fill, localsdk::Fill::Fill};
    StartAds(s);
    ASSERT_TRUE(AdManager::IsInitialized());
    Player& player = Player::instance();
    SetPriced(Row(Tables(), 87), CurrencyType::RewardAdView, 4);  // another ad-priced cell
    player.SetWeaponInStock(87);
    AdPriced(2);
    EXPECT_EQ(TextOf(shop->purchaseTxt), "0/2");
    ClearTrace();
    const int requests = AdManager::RewardedRequests();
    ASSERT_TRUE(Press(shop->equip_purchase));
    EXPECT_TRUE(Shown(shop->rewardLoading));
    // Calls the handler directly while the first request is still open; the request count must
    // stay at one above the baseline.
    shop->OnClikEquipOrPurchase();
    EXPECT_EQ(AdManager::RewardedRequests(), requests + 1) << "a press while the spinner turns does nothing";
    WaitSpinner();
    EXPECT_EQ(player.rewardAdViews(), 1);
    EXPECT_EQ(TextOf(shop->purchaseTxt), "1/2");
    EXPECT_TRUE(Shown(shop->adCountDown));
    EXPECT_TRUE(UIManager::IsAdCountDown);
    EXPECT_TRUE((WeaponItemUI::StateOf(kId) == corvane::data::InStock));
    // Views are one shared counter, so the advert watched for this weapon also moves weapon 87
    // from 0/4 to 1/4.
    EXPECT_EQ(TextOf(Cell(87)->weaponPriceTxt), "1/4") << "the other ad-priced cells follow";
    Step(1);
    EXPECT_TRUE(std::regex_match(TextOf(shop->coolingTimeTxt), std::regex("0[0-5]:[0-9]{2}")))
        << TextOf(shop->coolingTimeTxt);
    EXPECT_EQ(LinesStarting("analytics", "analytics EVT_REWARDEDAD_SUCCESS"), 1);
    EXPECT_EQ(LinesStarting("analytics", "analytics EVT_RWD_STORE"), 1);
    // 305 frames, just over five seconds, outlast the cool-down, so the second press is made with
    // the counter hidden.
    Step(60 * 5 + 5);
    EXPECT_FALSE(Shown(shop->adCountDown)) << "the cool-down ended";

    ClearTrace();
    ASSERT_TRUE(Press(shop->equip_purchase));
    WaitSpinner();
    EXPECT_TRUE(player.IsWeaponOwn(kId));
    EXPECT_EQ(player.rewardAdViews(), 2) << "the counter is not lowered when it pays";
    EXPECT_EQ(LinesStarting("ui", "ui open Gain_weaponNew(Clone)"), 1);
    EXPECT_EQ(LinesStarting("analytics", "analytics EVT_WEAPON_PURCHASE WEAPON_ID=86"), 1);
    EXPECT_TRUE(Shown(shop->equipImage));
    EXPECT_FALSE(Shown(shop->goPurchase));
    EXPECT_EQ(LinesStarting("analytics", "analytics EVT_RWD_STORE"), 1);
}

struct NoAdCase {
    const char* name;
    bool network;
};
// Both rows end in the same tip by different ways: one has a network that answers with no advert,
// the other has an SDK that does not initialise.
const NoAdCase kNoAds[] = {{"nofill", true}, {"noNetwork", false}};
class ShopNoAdTest : public ShopAdTest, public testing::WithParamInterface<NoAdCase> {};

TEST_P(ShopNoAdTest, NoAdvertShowsTheTipAndCountsNothing) {
    const NoAdCase& c = GetParam();
    localsdk::Settings s;
    s.fillRewarded = {localsdk::Fill::NoFill};
    s.init = c.network;
    StartAds(s);
    AdPriced(2);
    ASSERT_TRUE(Press(shop->equip_purchase));
    if (!c.network) {
        // 175 frames, five short of the 180 that make up three seconds, so the tip must not be
        // there yet.
        Step(60 * 3 - 5);
        EXPECT_EQ(shop->NoEnoughCoin.Get(), nullptr) << "the tip waits for the 3 s time-out";
    }
    WaitSpinner();
    Step(1);
    ASSERT_NE(shop->NoEnoughCoin.Get(), nullptr);
    EXPECT_EQ(shop->NoEnoughCoin.Get()->GetComponent<PurchaseTip>()->tips.Get()->GetText(),
              "PLEASE TRY AGAIN LATER");
    EXPECT_EQ(Player::instance().rewardAdViews(), 0);
    EXPECT_FALSE(Shown(shop->adCountDown));
    // The store event is logged once when the network answers without an advert, and not at all
    // when there is no network. It therefore does not stand for a watched advert.
    EXPECT_EQ(LinesStarting("analytics", "analytics EVT_RWD_STORE"), c.network ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Roads, ShopNoAdTest, testing::ValuesIn(kNoAds),
                         [](const testing::TestParamInfo<NoAdCase>& info) {
                             return std::string(info.param.name);
                         });

// An advert that answers after the shop is gone touches nothing.
TEST_F(ShopAdTest, AnAnswerAfterTheShopIsGoneTouchesNothing) {
    localsdk::Settings s;
    s.fillRewarded = {localsdk::Fill::Fill};
    StartAds(s);
    // With a price of 1 a single credited view would complete the weapon, so a late answer that
    // still reached the shop would show in the counter, the state and the gain screen.
    AdPriced(1);
    ASSERT_TRUE(Press(shop->equip_purchase));
    km::GameObject::Destroy(shop->GetGameObject());
    Step(60 * 5);
    EXPECT_EQ(Player::instance().rewardAdViews(), 0);
    EXPECT_TRUE((WeaponItemUI::StateOf(kId) == corvane::data::InStock));
    EXPECT_EQ(LinesStarting("ui", "ui open Gain_weaponNew"), 0);
}

// ---- activation, leaving and the operations nothing calls ----

TEST_F(ShopTest, ActivationChangesBroadcastTheStoreScreen) {
    ASSERT_NE(Open(1), nullptr);
    EXPECT_TRUE(UIManager::isEnterShop);
    EXPECT_EQ(LinesStarting("event", "event UI_OPEN Store"), 1);
    // Hiding and showing the panel, without destroying it, must already send the close and open
    // events and flip isEnterShop.
    shop->GetGameObject()->SetActive(false);
    EXPECT_FALSE(UIManager::isEnterShop);
    EXPECT_EQ(LinesStarting("event", "event UI_CLOSE Store"), 1);
    shop->GetGameObject()->SetActive(true);
    EXPECT_TRUE(UIManager::isEnterShop);
    EXPECT_EQ(LinesStarting("event", "event UI_OPEN Store"), 2);
    EXPECT_TRUE(static_cast<bool>(UIManager::onCoolingToComplete));
    km::GameObject::Destroy(shop->GetGameObject());
    Step(1);
    // The static callback outlives the panel unless it is cleared, and a later call would then
    // reach a destroyed shop.
    EXPECT_FALSE(static_cast<bool>(UIManager::onCoolingToComplete));
}

TEST_F(ShopTest, GetByAdvertOpensTheOfferForTheSelectedWeapon) {
    BestLevel(5);  // the watch-ads offer opens after level 3
    // Sets a level other than 0, so that the reset to 0 checked below is a visible change.
    Global::currLevel(5);
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Select(94));
    ASSERT_TRUE(shop->btnAdRewardGet.Get()->GetGameObject()->IsActiveSelf());
    // The handle is copied before the press, because the shop that holds it is destroyed by the
    // press. A null afterwards shows that the model went too.
    const km::Handle<km::GameObject> model = shop->currDispaly;
    ASSERT_NE(model.Get(), nullptr);
    ASSERT_TRUE(Press(shop->btnAdRewardGet));
    Step(1);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(model.Get(), nullptr);
    EXPECT_EQ(Global::currLevel(), 0);
    km::GameObject* offer = km::GameObject::Find("AdRewardPanel(Clone)");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->GetComponent<AdRewardPanel>()->weaponId, 94);
}

TEST_F(ShopTest, BackBuildsTheMenuRootAndSendsReady) {
    ASSERT_NE(Open(), nullptr);
    ClearTrace();
    ASSERT_TRUE(Press(shop->btn_Back));
    Step(1);
    EXPECT_EQ(handle.Get(), nullptr);
    // The model of the selected weapon is checked by name, since it has to be removed along with
    // the panel.
    EXPECT_EQ(km::GameObject::Find("81(Clone)"), nullptr);
    EXPECT_EQ(LinesStarting("ui", "ui open GameRootNew(Clone)"), 1);
    EXPECT_EQ(LinesStarting("notify", "notify ready"), 1);
}

TEST_F(ShopTest, TheOperationsNothingCalls) {
    // GetSkinID: the first matching row that is not common; a matching common row does not stop.
    Row(Tables(), 92).originalId = 86;
    Row(Tables(), 92).isCommon = 0;
    Row(Tables(), 93).originalId = 86;
    Row(Tables(), 93).isCommon = 0;
    // Rows 92 and 93 both point to 86 and neither is common, so the lower id wins. With no match
    // the id lookup gives -1 and the row lookup gives null.
    EXPECT_EQ(WeaponShopPanel::GetSkinID(86), 92);
    EXPECT_EQ(WeaponShopPanel::GetSkinWeaponByOriginalId(86), &Row(Tables(), 92));
    EXPECT_EQ(WeaponShopPanel::GetSkinID(85), -1);
    EXPECT_EQ(WeaponShopPanel::GetSkinWeaponByOriginalId(4242), nullptr);

    ASSERT_NE(Open(), nullptr);
    const std::vector<glm::vec4> colours = {
        {255, 210, 251, 255}, {165, 167, 255, 255}, {250, 207, 162, 255}, {161, 209, 209, 255}};
    int previous = shop->currBgColor;
    // Repeated 40 times because one call could differ from the previous colour by luck. Each call
    // must change the colour and stay within 1 to 4.
    for (int i = 0; i < 40; ++i) {
        shop->SetBgColor();
        ASSERT_NE(shop->currBgColor, previous);
        ASSERT_GE(shop->currBgColor, 1);
        ASSERT_LE(shop->currBgColor, 4);
        // currBgColor counts from 1, so 3 picks colours[2], which is 250, 207, 162. The image
        // holds channels from 0 to 1 and is scaled by 255 for the comparison.
        EXPECT_EQ(shop->bg.Get()->color * 255.0f, colours[static_cast<size_t>(shop->currBgColor - 1)]);
        previous = shop->currBgColor;
    }

    // OnEquipOrPurchase equips an owned weapon and logs an Inactive one.
    Player::instance().SetWeaponOwn(85);
    ASSERT_TRUE(Select(85));
    shop->OnEquipOrPurchase();
    EXPECT_TRUE(Player::instance().IsWeaponInUse(85));
    // Weapon 82 is still Inactive, so the same call takes the logging branch and leaves
    // unlockWeaponID at -1.
    ASSERT_TRUE(Select(82));
    shop->OnEquipOrPurchase();
    EXPECT_EQ(ErrorsWith(">>>>>>>>>>未解锁"), 1);
    EXPECT_EQ(shop->unlockWeaponID, -1);
}

}  // namespace
}  // namespace weapontest
