// The backpack from its shipped templates: the two tabs (built once, hidden while the other is
// open, the weapon in use selected with its model and stats, a weapon in use outside the order),
// the notch offset, the cell looks by state, equip, purchase and the shortage tip, and the gain
// screen's buttons on the selected cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/player/DateText.h"
#include "data/player/Player.h"
#include "engine/input/Screen.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frame/core/CurrencyType.h"
#include "localsdk/LocalSdk.h"
#include "services/ads/AdManager.h"
#include "services/ads/weaponoffer/AdRewardPanel.h"
#include "services/bridge/RaveltProxy.h"
#include "src/weapons/backpack/BackpackFixture.h"
#include "ui/UIManager.h"
#include "ui/tips/PurchaseTip.h"
#include "weapons/WeaponRules.h"
#include "weapons/backpack/PurchaseSuccess.h"

namespace weapontest {
namespace {

using corvane::Player;

float Value(const km::Handle<km::Slider>& s) {
    return s.Get() ? s.Get()->GetValue() : -1.0f;
}
// A bar value n on a slider: n / 10, kept inside the slider's own range.
float Bar(const km::Handle<km::Slider>& s, int n) {
    return s.Get() ? std::clamp(n / 10.0f, s.Get()->GetMinValue(), s.Get()->GetMaxValue()) : -2.0f;
}
std::string TextOf(const km::Handle<km::Text>& t) {
    return t.Get() ? t.Get()->GetText() : "<none>";
}

TEST_F(BackpackTest, TheTabsAreBuiltOnceAndSelectTheWeaponInUse) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(screen->mCanvas.Get()->worldCamera.Get(), camera);
    EXPECT_TRUE(Shown(screen->select_Riflt));
    EXPECT_FALSE(Shown(screen->select_ShotGun));
    ASSERT_EQ(screen->typeList[0].size(), 16u);
    EXPECT_EQ(screen->itemDic.size(), 16u);
    EXPECT_EQ(screen->typeList[0][1].Get()->GetName(), "82");
    ASSERT_EQ(screen->curItemUI.Get(), Cell(81));
    EXPECT_EQ(Model(), "81(Clone)");
    const corvane::WeaponDefine& r81 = *WeaponRules::Row(81);
    EXPECT_EQ(TextOf(screen->curWeaponName), r81.name);
    EXPECT_NE(screen->curWeaponGrade.Get()->GetSprite(), nullptr);
    EXPECT_FLOAT_EQ(Value(screen->prepareSlider),
                    Bar(screen->prepareSlider, WeaponRules::PrepareSpeedBar(r81.displayPrepareSpeed)));
    EXPECT_FLOAT_EQ(Value(screen->bulletSlider),
                    Bar(screen->bulletSlider, WeaponRules::BulletSpeedBar(r81.displayBulletSpeed)));
    EXPECT_FLOAT_EQ(Value(screen->magnificationSlider),
                    Bar(screen->magnificationSlider, WeaponRules::ScopeBar(r81.displayScopeFOV)));
    EXPECT_TRUE(Shown(screen->rifleProperties));
    EXPECT_FALSE(Shown(screen->shotGunProperties));

    ASSERT_TRUE(Press(screen->btn_Shotgun));
    Step(1);
    ASSERT_EQ(screen->typeList[2].size(), 11u);
    EXPECT_EQ(screen->itemDic.size(), 27u);
    EXPECT_EQ(screen->curItemUI.Get(), Cell(61));
    EXPECT_EQ(Model(), "61(Clone)");
    EXPECT_FALSE(screen->typeList[0][0].Get()->IsActiveSelf()) << "the rifle cells hide";
    EXPECT_TRUE(Shown(screen->shotGunProperties));
    EXPECT_FALSE(Shown(screen->rifleProperties));
    const corvane::WeaponDefine& r61 = *WeaponRules::Row(61);
    EXPECT_FLOAT_EQ(Value(screen->cartridgeSlider),
                    Bar(screen->cartridgeSlider, WeaponRules::ShotgunBar(r61.displayBulletSpeed)));
    EXPECT_FLOAT_EQ(Value(screen->attackRangeSlider),
                    Bar(screen->attackRangeSlider, WeaponRules::ShotgunBar(r61.displayScopeFOV)));

    const std::vector<km::Handle<km::GameObject>> rifles = screen->typeList[0];
    ASSERT_TRUE(Press(screen->btn_Riflt));
    Step(1);
    EXPECT_EQ(screen->typeList[0], rifles) << "a reopened tab builds nothing";
    EXPECT_EQ(screen->itemDic.size(), 27u);
    EXPECT_TRUE(rifles[0].Get()->IsActiveSelf());
    EXPECT_FALSE(screen->typeList[2][0].Get()->IsActiveSelf());
    EXPECT_EQ(Model(), "81(Clone)");
    EXPECT_EQ(km::GameObject::Find("61(Clone)"), nullptr) << "the shotgun model is gone";
    EXPECT_EQ(screen->curItemUI.Get(), Cell(81));

    // The open tab's button again: no sound, the same model.
    const km::Handle<km::GameObject> model = screen->currDispaly;
    ClearTrace();
    ASSERT_TRUE(Press(screen->btn_Riflt));
    Step(1);
    EXPECT_EQ(screen->currDispaly, model);
    EXPECT_EQ(CountSound("SE_CHANGEWEAPON"), 0);
}

// Gift packs, trial weapons and the dungeon put weapons outside the orders in use: the first id
// of the order is selected with one log line instead of a missing cell.
TEST_F(BackpackTest, AWeaponInUseOutsideTheOrderSelectsTheFirstCell) {
    Player& player = Player::instance();
    player.SetWeaponOwn(31);
    player.SetWeaponInUse(31);
    ASSERT_EQ(player.GetWeaponInUse(0), 31);
    ClearTrace();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(screen->curItemUI.Get(), Cell(81));
    EXPECT_EQ(Model(), "81(Clone)");
    EXPECT_EQ(ErrorsWith("has no cell"), 1);
    ASSERT_TRUE(Press(screen->btn_Shotgun));
    ASSERT_TRUE(Press(screen->btn_Riflt));
    EXPECT_EQ(screen->curItemUI.Get(), Cell(81)) << "the reopened tab falls back the same way";
}

// A listed weapon the record has no state for reads as Inactive, with one log line.
TEST_F(BackpackTest, AListedWeaponWithoutAStateReadsAsInactive) {
    Player& player = Player::instance();
    ASSERT_TRUE(player.weapons().Remove(88));
    player.SetFragmentCounts(88, 3);
    ClearTrace();
    ASSERT_NE(Open(), nullptr);
    BackpackItemUI* c88 = Cell(88);
    ASSERT_NE(c88, nullptr);
    EXPECT_TRUE(Shown(c88->collecting));
    EXPECT_EQ(TextOf(c88->text_collecting), "3/" + std::to_string(WeaponRules::Row(88)->maxFragmentCount));
    EXPECT_EQ(ErrorsWith("weapon 88 has no state"), 1);
    ASSERT_TRUE(Press(c88->btn_Select));
    EXPECT_EQ(screen->curItemUI.Get(), c88);
}

TEST_F(BackpackTest, AScreenWithANotchShowsTheModelLower) {
    ASSERT_NE(Open(), nullptr);
    const float plain = screen->currDispaly.Get()->GetTransform().GetPosition().y;
    km::GameObject::DestroyImmediate(screen->GetGameObject());
    km::GameObject::DestroyImmediate(km::GameObject::Find("81(Clone)"));
    km::Screen::SetSafeArea({0, 0, 1080, 1800});
    ASSERT_NE(Open(), nullptr);
    EXPECT_NEAR(screen->currDispaly.Get()->GetTransform().GetPosition().y, plain - 0.03f, 1e-5f);
}

// The unselected and selected looks by state and kind, and equip moving the mark.
TEST_F(BackpackTest, CellsShowTheirStateAndOfferItsAction) {
    Player& player = Player::instance();
    corvane::TableData& t = Tables();
    t.GetWeaponByid(84)->maxFragmentCount = 20;
    t.GetWeaponByid(85)->maxFragmentCount = 20;
    player.SetFragmentCounts(84, 12);
    player.SetFragmentCounts(85, 20);
    player.SetWeaponInStock(86);
    player.SetWeaponOwn(82);
    player.weapons().Set(87, static_cast<corvane::data::WeaponState>(5));
    player.SetDollars(WeaponRules::Row(85)->price);
    ASSERT_LT(player.dollars(), WeaponRules::Row(86)->price);
    ClearTrace();
    ASSERT_NE(Open(), nullptr);

    BackpackItemUI* c84 = Cell(84);
    EXPECT_TRUE(Shown(c84->collecting));
    EXPECT_EQ(TextOf(c84->text_collecting), "12/20");
    EXPECT_FLOAT_EQ(Value(c84->collectingSlider), 0.6f);
    EXPECT_FALSE(Shown(c84->redPoint));

    BackpackItemUI* c85 = Cell(85);
    EXPECT_EQ(Cell(85)->State(), corvane::data::InStock) << "completed while the cell filled";
    EXPECT_FALSE(Shown(c85->collecting));
    EXPECT_TRUE(Shown(c85->collected));
    EXPECT_EQ(TextOf(c85->text_collected), "20/20");
    EXPECT_TRUE(Shown(c85->redPoint)) << "exactly enough dollars";
    EXPECT_TRUE(Shown(screen->point_rifle));
    EXPECT_FALSE(Shown(screen->point_shotGun));

    BackpackItemUI* c86 = Cell(86);
    EXPECT_TRUE(Shown(c86->collected));
    EXPECT_EQ(TextOf(c86->text_collected), "40/40");
    EXPECT_FALSE(Shown(c86->redPoint)) << "priced above the dollars";

    EXPECT_EQ(ErrorsWith("Exit erro WeaponState=：ShowWeaponState"), 1) << "87 holds state 5";
    ClearTrace();
    ASSERT_TRUE(Press(Cell(87)->btn_Select));
    EXPECT_EQ(ErrorsWith("Exit erro WeaponState=:ShowWeaponState"), 1);

    // Own and in use: the equipped mark; selected, no equip button.
    BackpackItemUI* c81 = Cell(81);
    EXPECT_TRUE(Shown(c81->equipLogo));
    ASSERT_TRUE(Press(c81->btn_Select));
    EXPECT_FALSE(Shown(c81->go_Equip));
    EXPECT_TRUE(Shown(c81->select_gain));

    // InStock selected: the price.
    ASSERT_TRUE(Press(c86->btn_Select));
    EXPECT_TRUE(Shown(c86->go_Puechase));
    EXPECT_EQ(TextOf(c86->price), std::to_string(WeaponRules::Row(86)->price));
    EXPECT_FALSE(Shown(c81->select_gain)) << "the previous cell's selected look goes";

    // Own, not in use: equip moves the mark from 81.
    BackpackItemUI* c82 = Cell(82);
    EXPECT_FALSE(Shown(c82->equipLogo));
    ClearTrace();
    ASSERT_TRUE(Press(c82->btn_Select));
    EXPECT_EQ(CountSound("SE_CHANGEWEAPON"), 1);
    ASSERT_TRUE(Shown(c82->go_Equip));
    ASSERT_TRUE(Press(c82->btn_Equip));
    EXPECT_EQ(player.GetWeaponInUse(0), 82);
    EXPECT_TRUE(Shown(c82->equipLogo));
    EXPECT_FALSE(Shown(c82->go_Equip));
    EXPECT_FALSE(Shown(c81->equipLogo));
    EXPECT_EQ(screen->curItemUiDic[0].Get(), c82);

    // The selected cell again: nothing plays.
    ClearTrace();
    ASSERT_TRUE(Press(c82->btn_Select));
    EXPECT_EQ(CountSound("SE_CHANGEWEAPON"), 0);
}

// Weapon 94 not owned offers the get-by-ad button, unlocked only while the offer is open;
// pressed while locked it does nothing, pressed while open it leaves the backpack for good.
TEST_F(BackpackTest, TheAdRewardWeaponIsOfferedByItsSwitch) {
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open);
        if (open) BestLevel(5);
        ASSERT_EQ(UIManager::IsOpenAdRewardFun(), open);
        ASSERT_NE(Open(), nullptr);
        BackpackItemUI* c94 = Cell(94);
        EXPECT_TRUE(Shown(c94->AdColleting));
        ASSERT_TRUE(Press(c94->btn_Select));
        EXPECT_TRUE(Shown(c94->go_ByAd));
        EXPECT_EQ(Shown(c94->btn_lock), !open);
        EXPECT_EQ(Shown(c94->btn_unlock), open);
        ClearTrace();
        // The ad-reward panel's carousel shows a model of 94 of its own: follow the backpack's.
        const km::Handle<km::GameObject> model = screen->currDispaly;
        ASSERT_NE(model.Get(), nullptr);
        ASSERT_TRUE(Press(c94->btn_ByAd));
        Step(1);
        if (!open) {
            EXPECT_NE(handle.Get(), nullptr);
            EXPECT_TRUE(Lines("ui").empty());
            km::GameObject::DestroyImmediate(screen->GetGameObject());
            km::GameObject::DestroyImmediate(screen->currDispaly.Get());
            continue;
        }
        EXPECT_EQ(handle.Get(), nullptr);
        EXPECT_EQ(model.Get(), nullptr) << "the model goes with the screen";
        km::GameObject* ad = km::GameObject::Find("AdRewardPanel(Clone)");
        ASSERT_NE(ad, nullptr);
        EXPECT_EQ(ad->GetComponent<AdRewardPanel>()->weaponId, 94);
    }
}

// Exactly enough dollars: 0 left, owned, the Shop form of the gain screen with the model hidden
// until it is gone, the report, and the marks the money no longer covers cleared; the gain
// screen's equip reaches the selected cell.
TEST_F(BackpackTest, APurchaseWithExactlyEnoughDollarsOwnsAndPresentsTheWeapon) {
    Player& player = Player::instance();
    const corvane::WeaponDefine& r82 = *WeaponRules::Row(82);
    player.SetWeaponInStock(82);
    player.SetWeaponInStock(83);
    player.SetDollars(r82.price);
    ASSERT_GE(player.dollars(), WeaponRules::Row(83)->price);
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Shown(Cell(83)->redPoint));
    ASSERT_TRUE(Press(Cell(82)->btn_Select));
    ClearTrace();
    ASSERT_TRUE(Press(Cell(82)->btn_Purchase));
    EXPECT_EQ(player.dollars(), 0);
    EXPECT_TRUE(player.IsWeaponOwn(82));
    EXPECT_EQ(TextOf(screen->text_Coins), "0");
    EXPECT_EQ(player.GetWeaponInUse(0), 81) << "buying does not equip";
    PurchaseSuccess* gain = screen->purchaseSuss.Get();
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->backpackPanelMgr.Get(), screen);
    EXPECT_TRUE(Shown(gain->RewardRoot)) << "the Shop form";
    EXPECT_FALSE(screen->currDispaly.Get()->IsActiveSelf());
    EXPECT_FALSE(Shown(Cell(83)->redPoint));
    EXPECT_FALSE(Shown(screen->point_rifle));
    bool reported = false;
    for (const std::string& l : Lines("analytics"))
        reported |= l.starts_with("analytics EVT_WEAPON_PURCHASE") && l.find("82") != std::string::npos;
    EXPECT_TRUE(reported);

    Seconds(3.2);
    ASSERT_TRUE(gain->btnClose.Get()->GetGameObject()->IsActiveSelf());
    ASSERT_TRUE(Press(gain->purchase)) << "the gain screen's equip";
    Step(1);
    EXPECT_EQ(screen->purchaseSuss.Get(), nullptr);
    EXPECT_TRUE(screen->currDispaly.Get()->IsActiveSelf()) << "shown again once the gain screen is gone";
    EXPECT_EQ(player.GetWeaponInUse(0), 82);
    EXPECT_TRUE(Shown(Cell(82)->equipLogo));
    EXPECT_TRUE(Shown(Cell(82)->acquired));
    EXPECT_FALSE(Shown(Cell(81)->equipLogo));
}

// Too few dollars show the tip of the row's currency (dollars are paid whatever it is) and
// write nothing; the gain screen's close leaves the bought weapon ready to equip.
TEST_F(BackpackTest, TheShortageTipNamesTheRowsCurrencyAndCloseOffersEquip) {
    Player& player = Player::instance();
    corvane::WeaponDefine& r83 = *Tables().GetWeaponByid(83);
    r83.currentcyType = static_cast<int32_t>(CurrencyType::Diamond);
    player.SetWeaponInStock(83);
    player.SetDollars(r83.price - 1);
    player.SetDiamonds(100000);
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Press(Cell(83)->btn_Select));
    ClearTrace();
    ASSERT_TRUE(Press(Cell(83)->btn_Purchase));
    EXPECT_EQ(player.dollars(), r83.price - 1);
    EXPECT_EQ(player.diamonds(), 100000);
    EXPECT_EQ(Cell(83)->State(), corvane::data::InStock);
    ASSERT_NE(screen->NoEnoughCoin.Get(), nullptr);
    EXPECT_EQ(screen->NoEnoughCoin.Get()->GetComponent<PurchaseTip>()->tips.Get()->GetText(),
              "NO ENOUGH DIAMONDS");
    EXPECT_TRUE(Lines("analytics").empty());

    player.SetDollars(r83.price);
    ASSERT_TRUE(Press(Cell(83)->btn_Purchase));
    EXPECT_EQ(player.dollars(), 0) << "paid in dollars";
    PurchaseSuccess* gain = screen->purchaseSuss.Get();
    ASSERT_NE(gain, nullptr);
    Seconds(3.2);
    ASSERT_TRUE(Press(gain->btnClose));
    Step(1);
    EXPECT_TRUE(Shown(Cell(83)->go_Equip));
    EXPECT_TRUE(Shown(Cell(83)->common_gain));
    EXPECT_FALSE(Shown(Cell(83)->go_Puechase));
    EXPECT_TRUE(screen->currDispaly.Get()->IsActiveSelf());
    EXPECT_EQ(player.GetWeaponInUse(0), 81);
}

// Back builds the menu root and sends "ready" over any scene, and takes the model with it.
TEST_F(BackpackTest, BackBuildsTheMenuRootOverAFieldScene) {
    ASSERT_NE(Open(), nullptr);
    ClearTrace();
    ASSERT_TRUE(Press(screen->btnBack));
    Step(1);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(km::GameObject::Find("81(Clone)"), nullptr);
    const std::vector<std::string> ui = Lines("ui");
    EXPECT_NE(std::find(ui.begin(), ui.end(), "ui open GameRootNew(Clone)"), ui.end());
    const std::vector<std::string> notes = Lines("notify");
    EXPECT_NE(std::find(notes.begin(), notes.end(), "notify ready"), notes.end());
}

// The daily fragment offer on the cell of adWeapon: the offer by missing fragments, and the
// credit only once the ad was watched (each case a fresh process: the ad facade is per process).
struct OfferCase {
    const char* name;
    int collected;      // of 50 reward fragments
    const char* shown;  // the offer, empty for none
    localsdk::Fill fill;
    int credited;  // the record's count after the attempt
};
const OfferCase kOffers[] = {
    {"missing45", 5, "x10", localsdk::Fill::Fill, 15},
    {"missing7", 43, "x7", localsdk::Fill::Fill, 50},
    {"nofill", 5, "x10", localsdk::Fill::NoFill, 5},
    {"missing20", 30, "", localsdk::Fill::Fill, 30},
};

class BackpackOfferTest : public BackpackTest, public testing::WithParamInterface<OfferCase> {};

TEST_P(BackpackOfferTest, TheDailyOfferCreditsItsFragmentsOnlyAfterTheAd) {
    const OfferCase& c = GetParam();
    Player& player = Player::instance();
    localsdk::Settings s;
    s.fillRewarded = {c.fill};
    localsdk::LocalSdk::Install(s);
    RaveltProxy::Init();
    km::GameObject::Create("Global")->AddComponent<AdManager>();
    for (int i = 0; i < 120 && !AdManager::IsInitialized(); ++i)
        Step();
    ASSERT_TRUE(AdManager::IsInitialized());

    corvane::WeaponDefine& row = *Tables().GetWeaponByid(84);
    row.rewardFragmentCount = 50;
    row.maxFragmentCount = 60;
    player.SetFragmentCounts(84, c.collected);
    player.SetBpAdCount(2);
    km::Preferences::Instance().SetString(BackpackPanelMgr::DAY_WEAPON_AD, "2000-01-01");
    ASSERT_NE(Open(), nullptr);
    screen->adWeapon = row;
    BackpackItemUI* cell = Cell(84);
    cell->InitState();
    EXPECT_TRUE(Shown(cell->go_randomAd));
    ClearTrace();
    ASSERT_TRUE(Press(cell->btn_Select));
    EXPECT_EQ(player.GetFragmentCounts(84), c.collected) << "nothing credited on selection";
    if (*c.shown == 0)
        EXPECT_EQ(ErrorsWith("Radom Exit Error:CheckCurFragment20"), 1);
    else
        EXPECT_EQ(TextOf(cell->fragmentCount), c.shown);
    ASSERT_TRUE(Shown(cell->go_RandomAd));
    const int requests = AdManager::RewardedRequests();
    ASSERT_TRUE(Press(cell->btn_RnadomAd));
    EXPECT_TRUE(Shown(cell->loading));
    cell->OnClickRandomAd();
    EXPECT_EQ(AdManager::RewardedRequests(), requests + 1) << "one attempt at a time";
    for (int i = 0; i < 60 * 8 && Shown(cell->loading); ++i)
        Step();
    EXPECT_FALSE(Shown(cell->loading));
    EXPECT_TRUE(Shown(cell->watchVideo));
    const bool watched = c.fill == localsdk::Fill::Fill;
    EXPECT_EQ(player.GetFragmentCounts(84), c.credited);
    EXPECT_EQ(player.WatchedAdCount(), watched ? 3 : 2);
    EXPECT_EQ(
        km::Preferences::Instance().GetString(BackpackPanelMgr::DAY_WEAPON_AD) == corvane::DateText::Today(),
        watched);
    EXPECT_EQ(screen->adWeapon.has_value(), !watched);
    EXPECT_EQ(Shown(cell->go_RandomAd), !watched);
    int reports = 0;
    for (const std::string& l : Lines("analytics"))
        reports += l.starts_with("analytics EVT_RWD_BAG") ? 1 : 0;
    EXPECT_EQ(reports, 1) << "the attempt is reported once, whatever its result";
}

INSTANTIATE_TEST_SUITE_P(Offers, BackpackOfferTest, testing::ValuesIn(kOffers),
                         [](const testing::TestParamInfo<OfferCase>& info) {
                             return std::string(info.param.name);
                         });

// Today's weapon: -1 after ten offers or once taken today, else drawn from the lucky-draw list,
// stored, and the same again while its fragments are short.
TEST_F(BackpackTest, TheDailyOfferIsDrawnOncePerDay) {
    Player& player = Player::instance();
    // Five fragments short: drawable (missing counts of 10 to 30 are not).
    std::vector<int32_t> candidates;
    for (const corvane::WeaponDefine* row : UIManager::GetLuckyDrawList()) {
        candidates.push_back(row->id);
        player.SetFragmentCounts(row->id, row->rewardFragmentCount - 5);
    }
    ASSERT_FALSE(candidates.empty());
    player.SetBpAdCount(10);
    EXPECT_EQ(BackpackPanelMgr::CheckRandomAd(), -1);
    player.SetBpAdCount(9);
    km::Preferences::Instance().SetString(BackpackPanelMgr::DAY_WEAPON_AD, corvane::DateText::Today());
    EXPECT_EQ(BackpackPanelMgr::CheckRandomAd(), -1);
    km::Preferences::Instance().SetString(BackpackPanelMgr::DAY_WEAPON_AD, "2000-01-01");
    const int32_t id = BackpackPanelMgr::CheckRandomAd();
    EXPECT_NE(std::find(candidates.begin(), candidates.end(), id), candidates.end()) << id;
    EXPECT_EQ(player.GetDayAdsWeapon(corvane::DateText::Today()), id);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(BackpackPanelMgr::CheckRandomAd(), id);
    // Missing counts of 10 to 30 are never drawn.
    EXPECT_EQ(UIManager::GetLuckyDrawList().size(), candidates.size());
    std::vector<const corvane::WeaponDefine*> rows;
    for (int32_t cid : candidates) {
        corvane::WeaponDefine& row = *Tables().GetWeaponByid(cid);
        row.rewardFragmentCount = 20;
        player.SetFragmentCounts(cid, 0);
        rows.push_back(&row);
    }
    EXPECT_EQ(BackpackPanelMgr::GetRandomWeapon(rows), -1);
    EXPECT_TRUE(BackpackPanelMgr::GetWeapons(30, rows).empty());
}

}  // namespace
}  // namespace weapontest
