// The reward weapon panel from its shipped template: the card at and below the price, the buy and
// the model view, the direct grant, the treasure form and its menu rebuild, the reward box
// opener by best level, an id without a row; and the first-clear reward texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "engine/mvc/Mediator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "rewards/RewardWeaponPanel.h"
#include "rewards/RewardedItem.h"
#include "src/weapons/WeaponFixture.h"
#include "weapons/WeaponRules.h"

namespace weapontest {
namespace {

class ReadyCount : public km::Mediator {
public:
    ReadyCount() : km::Mediator("RewardPanelReady") {}
    std::vector<std::string> ListNotificationInterests() const override { return {"ready"}; }
    void HandleNotification(const km::Notification&) override { ++count; }
    int count = 0;
};

class RewardWeaponPanelTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        OrvexFacade::Instance().RegisterMediator(ready);
    }
    RewardWeaponPanel* Make() {
        km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::ModelShowPanel));
        panel = obj ? obj->GetComponent<RewardWeaponPanel>() : nullptr;
        if (panel) handle = panel->GetHandleAs<RewardWeaponPanel>();
        return panel;
    }
    // Weapon 86 priced at `price` and buyable, the player holding `dollars`.
    static void Card(int price, int dollars) {
        Tables().GetWeaponByid(86)->price = price;
        corvane::Player::instance().SetDollars(dollars);
    }
    static corvane::TableData& Tables() { return *DataManager::Instance().csvData; }
    static bool Active(const km::Handle<km::GameObject>& h) { return h.Get() && h.Get()->IsActiveSelf(); }
    static bool Press(const km::Handle<km::Button>& b) { return b.Get() && b.Get()->Press(); }

    RewardWeaponPanel* panel = nullptr;
    km::Handle<RewardWeaponPanel> handle;
    std::shared_ptr<ReadyCount> ready = std::make_shared<ReadyCount>();
};

// 999 of 1000 dollars: Next; closing leaves the weapon buyable and the player's rifle in use.
TEST_F(RewardWeaponPanelTest, ACardBelowThePriceOffersNextAndKeepsTheWeaponInUse) {
    corvane::Player& player = corvane::Player::instance();
    Card(1000, 999);
    ASSERT_NE(Make(), nullptr);
    panel->OnInit(86, nullptr);
    const int32_t max = WeaponRules::Row(86)->maxFragmentCount;
    EXPECT_TRUE(Active(panel->go_Next));
    EXPECT_FALSE(Active(panel->go_Buy));
    EXPECT_EQ(panel->fragmentCount.Get()->GetText(), std::to_string(max) + "/" + std::to_string(max));
    EXPECT_EQ(player.GetFragmentCounts(86), max);
    EXPECT_TRUE(panel->mAni.Get()->IsPlaying(RewardWeaponPanel::kCompoundAni));
    for (const km::Handle<km::Image>& image : panel->mImageList)
        EXPECT_NE(image.Get()->GetSprite(), nullptr);
    EXPECT_EQ(CountSound("SE_RESULT_WIN"), 1);
    ASSERT_TRUE(Press(panel->btn));
    Step(1);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_FALSE(player.IsWeaponOwn(86));
    EXPECT_FALSE(player.IsWeaponInactive(86)) << "buyable";
    EXPECT_EQ(player.GetWeaponInUse(0), 81) << "the weapon in use is kept";
    EXPECT_EQ(player.dollars(), 999);
}

// 1000 of 1000: the buy leaves 0 and owns the weapon; the model view comes the clip's length plus
// 0.2 s later; the take button then equips it.
TEST_F(RewardWeaponPanelTest, ABuyAtThePriceLeavesNothingAndShowsTheModel) {
    corvane::Player& player = corvane::Player::instance();
    Card(1000, 1000);
    ASSERT_NE(Make(), nullptr);
    panel->OnInit(86, nullptr);
    EXPECT_TRUE(Active(panel->go_Buy));
    EXPECT_FALSE(Active(panel->go_Next));
    EXPECT_EQ(panel->price.Get()->GetText(), "1000");
    ASSERT_TRUE(Press(panel->btn));
    EXPECT_EQ(player.dollars(), 0);
    EXPECT_TRUE(player.IsWeaponOwn(86));
    EXPECT_FALSE(player.IsWeaponInUse(86)) << "a purchase does not equip";
    const double clip = panel->mAni.Get()->GetStateLength(RewardWeaponPanel::kReceiveAni);
    Seconds(clip + 0.15);
    EXPECT_TRUE(Active(panel->point_Card));
    EXPECT_FALSE(Active(panel->point_Model));
    Seconds(0.1);
    EXPECT_FALSE(Active(panel->point_Card));
    EXPECT_TRUE(Active(panel->point_Model));
    EXPECT_NE(panel->go_fx_left.Get(), nullptr);
    ASSERT_TRUE(Press(panel->btnGet));
    EXPECT_EQ(player.GetWeaponInUse(0), 86);
    EXPECT_EQ(CountSound("SE_CHANGEWEAPON"), 1);
}

// Direct mode (the result screen): fragments complete, owned and in use, the model view.
TEST_F(RewardWeaponPanelTest, DirectModeGrantsAndEquips) {
    corvane::Player& player = corvane::Player::instance();
    ASSERT_NE(Make(), nullptr);
    ClearTrace();
    panel->OnInitDirect(87);
    EXPECT_EQ(player.GetFragmentCounts(87), WeaponRules::Row(87)->maxFragmentCount);
    EXPECT_TRUE(player.IsWeaponOwn(87));
    EXPECT_EQ(player.GetWeaponInUse(0), 87);
    EXPECT_TRUE(panel->giveWeaponDirect);
    EXPECT_TRUE(Active(panel->point_Model));
    EXPECT_EQ(panel->weaponNameModel.Get()->GetText(), WeaponRules::Row(87)->name);
    EXPECT_TRUE(panel->mAni.Get()->IsPlaying(RewardWeaponPanel::kDirectAni));
    EXPECT_EQ(CountSound("UI_LEVELUP"), 1);
    const double half = panel->mAni.Get()->GetStateLength(RewardWeaponPanel::kDirectAni) / 2.0;
    Seconds(half - 0.1);
    EXPECT_EQ(panel->go_fx_left.Get(), nullptr);
    Seconds(0.2);
    EXPECT_NE(panel->go_fx_left.Get(), nullptr);
}

// The treasure form writes nothing; its close destroys the treasure screen, builds the menu root
// again and sends "ready".
TEST_F(RewardWeaponPanelTest, TheTreasureFormWritesNothingAndRebuildsTheMenu) {
    corvane::Player& player = corvane::Player::instance();
    km::GameObject* treasure = km::GameObject::Create("TreasureCanvas");
    const km::Handle<km::GameObject> treasureHandle = treasure->GetHandle();
    ASSERT_NE(Make(), nullptr);
    ClearTrace();
    panel->OnInitDirectWithTreasure(88, treasure);
    EXPECT_EQ(panel->weaponName.Get()->GetText(), WeaponRules::Row(88)->name);
    EXPECT_EQ(Lines("save"), std::vector<std::string>{});
    EXPECT_TRUE(player.IsWeaponInactive(88));
    EXPECT_EQ(player.GetFragmentCounts(88), 0);
    ASSERT_TRUE(Press(panel->btnGet));
    Step(1);
    EXPECT_EQ(treasureHandle.Get(), nullptr);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(ready->count, 1);
    EXPECT_NE(km::GameObject::Find("GameRootNew(Clone)"), nullptr);
}

// A card opened by the reward box closes the box too while the best level is below 13.
TEST_F(RewardWeaponPanelTest, TheRewardBoxGoesWithTheCardBelowLevelThirteen) {
    for (const auto& [best, kept] : std::vector<std::pair<int, bool>>{{12, false}, {13, true}}) {
        BestLevel(best);
        Card(1000, 0);
        km::GameObject* box = km::GameObject::Create("RewardBox");
        const km::Handle<km::GameObject> boxHandle = box->GetHandle();
        ASSERT_NE(Make(), nullptr);
        panel->OnInit(86, box);
        panel->OnClickClose();
        Step(1);
        EXPECT_EQ(boxHandle.Get() != nullptr, kept) << best;
        EXPECT_EQ(handle.Get(), nullptr) << best;
    }
}

// An id without a Weapon row, from any opener: one log line, nothing written, the panel closes.
TEST_F(RewardWeaponPanelTest, AnIdWithoutARowClosesThePanel) {
    using Open = void (*)(RewardWeaponPanel&);
    const std::vector<Open> openers = {[](RewardWeaponPanel& p) { p.OnInit(97, nullptr); },
                                       [](RewardWeaponPanel& p) { p.OnInitDirect(97); },
                                       [](RewardWeaponPanel& p) { p.OnInitDirectWithTreasure(97, nullptr); }};
    for (Open open : openers) {
        ASSERT_NE(Make(), nullptr);
        ClearTrace();
        ClearLog();
        open(*panel);
        Step(1);
        EXPECT_EQ(handle.Get(), nullptr);
        EXPECT_EQ(CountLog("RewardWeaponPanel", km::LogLevel::Error), 1);
        EXPECT_EQ(Lines("save"), std::vector<std::string>{});
    }
}

TEST(RewardedItemText, PartsGiveEntries) {
    using T = RewardedItemType;
    struct Case {
        const char* text;
        std::vector<RewardedItem> items;
    };
    for (const Case& c : std::vector<Case>{
             {"0:31:1|0:32:1", {{T::WeaponItem, 31, 1}, {T::WeaponItem, 32, 1}}},
             {"1:1:500|", {{T::CurrencyItem, 1, 500}}},
             {"1:1:500|1:2:10", {{T::CurrencyItem, 1, 500}, {T::CurrencyItem, 2, 10}}},
             {"5:5", {{T::WeaponItem, 0, 0}}},
             {"", {}},
             {"1:x:5", {{T::WeaponItem, 0, 0}}},
             {"1:1:500||0:82:1", {{T::CurrencyItem, 1, 500}, {T::WeaponItem, 82, 1}}},
         }) {
        const std::vector<RewardedItem> got = RewardedItem::GetRewardedItem(c.text);
        ASSERT_EQ(got.size(), c.items.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(got[i] == c.items[i]) << c.text << " entry " << i;
    }
}

class RewardedItemLog : public km::test::EngineTest {};

TEST_F(RewardedItemLog, OnlyAPartThatIsNotNumbersLogs) {
    (void)RewardedItem::GetRewardedItem("5:5|0:31:1");
    EXPECT_EQ(CountLog("RewardedItem"), 0);
    (void)RewardedItem::GetRewardedItem("1:x:5|0:1:2a");
    EXPECT_EQ(CountLog("RewardedItem", km::LogLevel::Error), 2);
}

}  // namespace
}  // namespace weapontest
