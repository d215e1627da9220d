// The shop's type tabs from the shipped templates: the tab opened by the best level's weapon
// type, the cells revealed one per frame with the weapon in use selected and marked, a tab
// without a weapon in use, pressing the open tab, reopening a tab, the types no tab serves, a
// weapon in use outside the show order and a listed weapon without a state, and the list of a
// type's common weapons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "src/weapons/shop/ShopFixture.h"

namespace weapontest {
namespace {

using corvane::Player;

struct TabCase {
    const char* name;
    int best;    // best level
    int fitted;  // that Level row's fittedWeapon; -1 leaves the row as it is
    int tab;     // the tab that opens
};
const TabCase kTabs[] = {
    {"best0", 0, -1, 0},
    {"sniperLevel", 5, 1, 0},
    {"shotgunLevel", 5, 2, 2},
};

class ShopTabTest : public ShopTest, public testing::WithParamInterface<TabCase> {};

TEST_P(ShopTabTest, TheBestLevelsWeaponTypeOpensItsTab) {
    const TabCase& c = GetParam();
    if (c.best > 0) BestLevel(c.best);
    if (c.fitted >= 0) Tables().GetLevelByID(c.best)->fittedWeapon = c.fitted;
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(shop->weaponType, c.tab);
    EXPECT_EQ(Tabs()->preType, c.tab);
    EXPECT_EQ(Shown(Tabs()->select_Riflt), c.tab == 0);
    EXPECT_EQ(Shown(Tabs()->go_ShotGun), c.tab == 0);
    EXPECT_EQ(Shown(Tabs()->select_ShotGun), c.tab == 2);
    EXPECT_EQ(Shown(Tabs()->rifleProperties), c.tab == 0);
    EXPECT_EQ(Shown(Tabs()->shotGunProperties), c.tab == 2);
    EXPECT_EQ(Tabs()->typeList.size(), 1u);
    EXPECT_EQ(shop->mCanvas.Get()->worldCamera.Get(), camera);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShopTabTest, testing::ValuesIn(kTabs),
                         [](const testing::TestParamInfo<TabCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ShopTest, TheCellsAppearOnePerFrameWithTheWeaponInUseSelectedAndMarked) {
    Player& player = Player::instance();
    player.SetWeaponOwn(85);
    player.SetWeaponInUse(85);
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::ShopPanel));
    shop = obj->GetComponent<WeaponShopPanel>();
    std::vector<int> shownPerFrame;
    for (int frame = 0; frame < 18; ++frame) {
        Step(1);
        int shown = 0;
        for (const auto& cell : Tabs()->typeList[0])
            shown += Shown(cell) ? 1 : 0;
        shownPerFrame.push_back(shown);
    }
    EXPECT_EQ(shownPerFrame,
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16, 16}));
    std::vector<std::string> names;
    for (const auto& cell : Tabs()->typeList[0])
        names.push_back(cell.Get()->GetName());
    EXPECT_EQ(names.front(), "81");
    EXPECT_EQ(names.back(), "96");
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(names.size(), 16u);
    ASSERT_EQ(shop->mWeapon.Get(), Cell(85));
    EXPECT_EQ(shop->currEquiped[0].Get(), Cell(85));
    EXPECT_TRUE(Shown(Cell(85)->equip));
    EXPECT_FALSE(Shown(Cell(81)->equip));
    EXPECT_TRUE(Cell(85)->choice.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(Cell(81)->choice.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(Model(), "85(Clone)");
    EXPECT_TRUE(Shown(shop->equipedImage));
    EXPECT_EQ(TextOf(shop->currChioseWeapon), Tables().GetWeaponByid(85)->name);
}

// The shotgun tab with no shotgun in use selects its first weapon and registers it as the
// type's equipped cell; its open tab ignores a second press; the rifle tab reopens without
// building and selects its weapon in use again.
TEST_F(ShopTest, TabsAreBuiltOnceAndReselectTheirWeapon) {
    Player& player = Player::instance();
    player.SetWeaponOwn(85);
    player.SetWeaponInUse(85);
    EraseKey(Record().mutable_weaponsinuse(), 2);
    ASSERT_EQ(player.GetWeaponInUse(2), -1);
    ASSERT_NE(Open(), nullptr);
    const km::Handle<km::GameObject> first = Tabs()->typeList[0][0];

    ASSERT_TRUE(Press(Tabs()->btn_Shotgun));
    Step(15);
    EXPECT_EQ(shop->weaponType, 2);
    ASSERT_EQ(Tabs()->typeList[2].size(), 11u);
    EXPECT_EQ(shop->mWeapon.Get(), Cell(61));
    EXPECT_EQ(shop->currEquiped[2].Get(), Cell(61));
    EXPECT_EQ(Model(), "61(Clone)");
    EXPECT_FALSE(Shown(first)) << "the rifle cells hide";
    EXPECT_TRUE(Shown(Tabs()->shotGunProperties));
    EXPECT_FALSE(Shown(Tabs()->rifleProperties));

    ClearTrace();
    ASSERT_TRUE(Press(Tabs()->btn_Shotgun));
    Step(15);
    EXPECT_EQ(CountSound("SE_CHANGEWEAPON"), 0) << "the open tab is not reopened";
    EXPECT_EQ(Tabs()->itemDic.size(), 27u);
    EXPECT_EQ(shop->mWeapon.Get(), Cell(61));

    ASSERT_TRUE(Press(Tabs()->btn_Riflt));
    Step(20);
    EXPECT_EQ(Tabs()->itemDic.size(), 27u) << "nothing built again";
    EXPECT_EQ(Tabs()->typeList[0][0], first);
    EXPECT_TRUE(Shown(first));
    EXPECT_EQ(shop->mWeapon.Get(), Cell(85));
    EXPECT_EQ(Model(), "85(Clone)");
    EXPECT_EQ(Lines("error"), std::vector<std::string>{});
}

TEST_F(ShopTest, TypesWithoutATabLogAndOpenNothing) {
    ASSERT_NE(Open(), nullptr);
    const struct {
        int type;
        const char* line;
    } cases[] = {{3, "can not found this type weaponMachinegun"},
                 {20000, "can not found this type weaponBow"},
                 {30000, "can not found this type weaponCrossbow"},
                 {7, nullptr}};
    for (const auto& c : cases) {
        ClearTrace();
        Tabs()->WeaponShopInit(c.type);
        Step(3);
        EXPECT_EQ(ErrorsWith("can not found this type weapon"), c.line ? 1 : 0) << c.type;
        if (c.line) {
            EXPECT_EQ(ErrorsWith(c.line), 1) << c.type;
        }
        EXPECT_FALSE(Tabs()->typeList.contains(c.type)) << c.type;
        EXPECT_EQ(shop->weaponType, 0) << c.type;
        EXPECT_EQ(Tabs()->preType, 0) << c.type;
    }
}

// Gift packs, trials and the dungeon may put a weapon outside the show order in use, and a
// listed weapon may lack a state: the first of the order is selected, the missing state reads as
// Inactive, each with one log line, on the first opening and on reopening.
TEST_F(ShopTest, AWeaponInUseOutsideTheOrderSelectsTheFirstAndAMissingStateReadsInactive) {
    Player& player = Player::instance();
    player.SetWeaponOwn(31);
    player.SetWeaponInUse(31);
    ASSERT_EQ(player.GetWeaponInUse(0), 31);
    EraseKey(Record().mutable_weapons(), 90);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(ErrorsWith("weapon in use 31"), 1);
    EXPECT_EQ(ErrorsWith("weapon 90 has no state"), 1);
    ASSERT_EQ(shop->mWeapon.Get(), Cell(81));
    EXPECT_EQ(Model(), "81(Clone)");
    EXPECT_TRUE(Shown(Cell(90)->Unlock));
    EXPECT_FALSE(Shown(Cell(90)->price));

    ClearTrace();
    ASSERT_TRUE(Select(90));
    EXPECT_TRUE(Shown(shop->unlocking)) << "Inactive below level 400";
    ASSERT_TRUE(Press(Tabs()->btn_Shotgun));
    Step(15);
    ASSERT_TRUE(Press(Tabs()->btn_Riflt));
    Step(20);
    EXPECT_EQ(shop->mWeapon.Get(), Cell(81));
    EXPECT_EQ(ErrorsWith("weapon in use 31"), 1);
}

TEST_F(ShopTest, GetTypeWeaponsListsTheCommonWeaponsOfATypeAscending) {
    const std::vector<int32_t> rifles = WeaponTypeManager::GetTypeWeapons(0);
    EXPECT_TRUE(std::is_sorted(rifles.begin(), rifles.end()));
    for (int id : {31, 39, 81, 96})
        EXPECT_NE(std::find(rifles.begin(), rifles.end(), id), rifles.end()) << id;
    for (int id : {1, 41, 61})
        EXPECT_EQ(std::find(rifles.begin(), rifles.end(), id), rifles.end())
            << id << " not common or not a rifle";
    Tables().GetWeaponByid(84)->isCommon = 0;
    const std::vector<int32_t> after = WeaponTypeManager::GetTypeWeapons(0);
    EXPECT_EQ(std::find(after.begin(), after.end(), 84), after.end());
    EXPECT_EQ(WeaponTypeManager::GetTypeWeapons(2).front(), 61);
}

}  // namespace
}  // namespace weapontest
