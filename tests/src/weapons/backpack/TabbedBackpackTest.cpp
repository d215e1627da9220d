// The tabbed backpack on its test template: the rifle row built first and sized to its cells,
// the selected cell's growth, the looks and names by state, the reading of states and of the
// weapon in use, equip, purchase through the gain screen, back, the way back to the menu's tab
// bar and the stock bar's dollar text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "engine/camera/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "frame/util/CorvaneUtils.h"
#include "menu/UIBookMarkPanel.h"
#include "src/weapons/backpack/TabbedBackpackFixture.h"
#include "weapons/WeaponRules.h"
#include "weapons/backpack/BuyBulletsPanel.h"
#include "weapons/backpack/PurchaseSuccess.h"
#include "weapons/backpack/UIWeaponBulletInfo.h"

namespace weapontest {
namespace {

using corvane::Player;

std::string TextOf(const km::Handle<km::Text>& t) {
    return t.Get() ? t.Get()->GetText() : "<none>";
}
int Opened(const std::vector<std::string>& ui) {
    int n = 0;
    for (const std::string& l : ui)
        n += l.starts_with("ui open") ? 1 : 0;
    return n;
}

TEST_F(TabbedBackpackTest, TheRifleRowIsBuiltFirstAndSizedToItsCells) {
    // A canvas camera the view must not take, and dollars it must not show.
    km::GameObject::Create("CameraShop")->AddComponent<km::Camera>();
    Player::instance().SetDollars(1234);
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(TabOpen(view->btn_Riflt));
    EXPECT_FALSE(TabOpen(view->btn_Shotgun));
    ASSERT_EQ(view->typeList[0].size(), 16u);
    EXPECT_EQ(view->typeList[0][1].Get()->GetName(), "82");
    EXPECT_FLOAT_EQ(view->perWidth, 200.0f);
    EXPECT_FLOAT_EQ(RowWidth(), (kSpacing + 200.0f) * 16 + kLeftPadding + 50.0f);
    EXPECT_EQ(TextOf(view->text_Coins), "");
    EXPECT_EQ(view->mCanvas.Get()->worldCamera.Get(), nullptr);

    // The weapon in use is shown as its picture, name and badge; no 3D model.
    ASSERT_EQ(view->curItemUI.Get(), Cell(81));
    const corvane::ShopWeaponUI* picture = view->weaponUI.Get();
    ASSERT_TRUE(picture->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(picture->image.Get()->GetSprite(), picture->FindSprite("81")->sprite);
    EXPECT_EQ(TextOf(view->curWeaponName), WeaponRules::Row(81)->name);
    ASSERT_NE(Cell(81)->weaponLevel.Get()->GetSprite(), nullptr);
    EXPECT_EQ(view->curWeaponGrade.Get()->GetSprite(), Cell(81)->weaponLevel.Get()->GetSprite());
    EXPECT_EQ(view->currDispaly.Get(), nullptr);

    ASSERT_TRUE(Press(view->btn_Shotgun));
    EXPECT_TRUE(TabOpen(view->btn_Shotgun));
    EXPECT_FALSE(TabOpen(view->btn_Riflt));
    ASSERT_EQ(view->typeList[2].size(), 11u);
    EXPECT_FLOAT_EQ(RowWidth(), (kSpacing + 200.0f) * 11 + kLeftPadding + 50.0f);
    EXPECT_FALSE(view->typeList[0][0].Get()->IsActiveSelf());
    EXPECT_EQ(view->curItemUI.Get(), Cell(61));
    EXPECT_EQ(picture->image.Get()->GetSprite(), picture->FindSprite("61")->sprite);

    ASSERT_TRUE(Press(view->btn_Riflt));
    EXPECT_EQ(view->itemDic.size(), 27u) << "a reopened tab builds nothing";
    EXPECT_FLOAT_EQ(RowWidth(), (kSpacing + 200.0f) * 16 + kLeftPadding + 50.0f);
    EXPECT_EQ(view->curItemUI.Get(), Cell(81));
}

TEST_F(TabbedBackpackTest, ASelectedCellGrowsAndSelectingAnotherRestoresIt) {
    ASSERT_NE(Open(), nullptr);
    BackPackItemView* c81 = Cell(81);
    BackPackItemView* c82 = Cell(82);
    const auto expectSelected = [](const BackPackItemView& c, bool selected) {
        const float k = selected ? 1.3f : 1.0f;
        EXPECT_NEAR(Size(c).x, 200.0f * k, 1e-3f);
        EXPECT_NEAR(Size(c).y, 240.0f * k, 1e-3f);
        EXPECT_NEAR(c.mPoint.Get()->GetTransform().GetLocalScale().x, k, 1e-6f);
        EXPECT_NEAR(c.mPoint.Get()->GetAnchoredPosition().y, selected ? 0.15f * 240.0f : 0.0f, 1e-3f);
        EXPECT_EQ(c.mBg.Get()->GetSprite(), selected ? c.mBgSelect : c.mBgNonSelect);
    };
    expectSelected(*c81, true);
    expectSelected(*c82, false);

    ClearTrace();
    ASSERT_TRUE(Press(c82->mButton));
    expectSelected(*c81, false);
    expectSelected(*c82, true);
    EXPECT_EQ(view->preItem.Get(), c82);
    EXPECT_EQ(CountSound("SE_CHANGEWEAPON"), 1);

    // The selected cell again: nothing moves or plays.
    ClearTrace();
    ASSERT_TRUE(Press(c82->mButton));
    expectSelected(*c82, true);
    EXPECT_EQ(CountSound("SE_CHANGEWEAPON"), 0);
}

// The unselected and selected looks by state and kind, then equip moving the equipped mark.
TEST_F(TabbedBackpackTest, CellsShowTheirStateAndTheirSelectedLook) {
    Player& player = Player::instance();
    player.SetWeaponOwn(82);
    player.SetWeaponInStock(83);
    player.weapons().Set(87, static_cast<corvane::data::WeaponState>(5));
    ASSERT_FALSE(UIManager::IsOpenAdRewardFun());
    ClearTrace();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(ErrorsWith("Exit erro WeaponState=：ShowWeaponState"), 1) << "87 holds state 5";

    struct Case {
        int id;
        bool lock, ad, equipped;              // unselected
        bool equip, equippedSelected, adGet;  // selected
    } cases[] = {
        {81, false, false, true, false, true, false},    // Own, in use
        {82, false, false, false, true, false, false},   // Own
        {83, false, false, false, false, false, false},  // InStock: no action look
        {84, true, false, false, false, false, false},   // Inactive
        {94, false, true, false, false, false, true},    // ad-reward, not owned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        BackPackItemView* cell = Cell(c.id);
        EXPECT_EQ(Shown(cell->Lock), c.lock);
        EXPECT_EQ(Shown(cell->goAd), c.ad);
        EXPECT_EQ(Shown(cell->goEquipedSelect), c.equipped);
        ASSERT_TRUE(Press(cell->mButton));
        EXPECT_EQ(view->curItemUI.Get(), cell);
        EXPECT_EQ(Shown(cell->goEquipSelect), c.equip);
        EXPECT_EQ(Shown(cell->goEquipedSelect), c.equippedSelected);
        EXPECT_EQ(Shown(cell->goAdSelect), c.adGet);
        EXPECT_EQ(Shown(cell->goLockedAd), c.adGet) << "locked while the offer is closed";
        EXPECT_FALSE(Shown(cell->goBuySelect));
    }
    ClearTrace();
    ASSERT_TRUE(Press(Cell(87)->mButton));
    EXPECT_EQ(ErrorsWith("Exit erro WeaponState=：ShowWeaponState"), 1);

    BackPackItemView* c82 = Cell(82);
    ASSERT_TRUE(Press(c82->mButton));
    ASSERT_TRUE(Press(c82->btnEquip));
    EXPECT_EQ(player.GetWeaponInUse(0), 82);
    EXPECT_TRUE(Shown(c82->goEquipedSelect));
    EXPECT_FALSE(Shown(c82->goEquipSelect));
    EXPECT_FALSE(Shown(Cell(81)->goEquipedSelect));
    EXPECT_EQ(view->curItemUiDic[0].Get(), c82);
    ASSERT_TRUE(Press(Cell(81)->mButton));
    EXPECT_TRUE(Shown(c82->goEquipedSelect)) << "the weapon in use keeps its mark when released";
}

TEST_F(TabbedBackpackTest, TheAdRewardLockFollowsTheOffersSwitch) {
    BestLevel(5);
    ASSERT_TRUE(UIManager::IsOpenAdRewardFun());
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Press(Cell(94)->mButton));
    EXPECT_TRUE(Shown(Cell(94)->goAdSelect));
    EXPECT_FALSE(Shown(Cell(94)->goLockedAd));
}

TEST_F(TabbedBackpackTest, NamesShowTheUnlockLevelOfTheLevelRewardWeapons) {
    struct Case {
        int best;
        int id;
        const char* name;  // null: the row's name
    } cases[] = {
        {1, 82, "Lv.10 Unlock"},  // first of the level-reward weapons, not owned
        {1, 84, "Lv.50 Unlock"},  // fifth
        {1, 94, ""},              // not a level-reward weapon
        {1, 81, nullptr},         // owned
        {1, 61, "Lv.20 Unlock"},  // owned, but below level 20
        {20, 61, nullptr},
        {20, 82, "Lv.10 Unlock"},
    };
    int best = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.best << " " << c.id);
        if (c.best != best) {
            if (view) km::GameObject::DestroyImmediate(view->GetGameObject());
            BestLevel(best = c.best);
            ASSERT_NE(Open(), nullptr);
        }
        const BackPackItemView* cell = Cell(c.id);
        if (!cell) {
            ASSERT_TRUE(Press(view->btn_Shotgun));
            cell = Cell(c.id);
        }
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(TextOf(cell->weaponName), c.name ? c.name : WeaponRules::Row(c.id)->name);
    }
}

// A weapon in use outside the order selects the first cell, and a listed weapon without a state
// reads as Inactive, each with one log line, as the backpack reads them.
TEST_F(TabbedBackpackTest, StatesAndTheWeaponInUseReadAsTheBackpackReadsThem) {
    Player& player = Player::instance();
    player.SetWeaponOwn(31);
    player.SetWeaponInUse(31);
    ASSERT_TRUE(player.weapons().Remove(88));
    ClearTrace();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(view->curItemUI.Get(), Cell(81));
    EXPECT_EQ(ErrorsWith("has no cell"), 1);
    EXPECT_TRUE(Shown(Cell(88)->Lock));
    EXPECT_EQ(ErrorsWith("weapon 88 has no state"), 1);
}

// Exactly enough dollars: 0 left, owned, the Shop form of the gain screen, whose main button
// equips through the selected cell; too few dollars write nothing.
TEST_F(TabbedBackpackTest, BuyingOpensTheGainScreenWhoseEquipGoesThroughTheCell) {
    Player& player = Player::instance();
    player.SetWeaponInStock(83);
    player.SetWeaponInStock(84);
    player.SetDollars(WeaponRules::Row(83)->price);
    ASSERT_NE(Open(), nullptr);
    BackPackItemView* c84 = Cell(84);
    ASSERT_TRUE(Press(c84->mButton));
    ASSERT_LT(player.dollars(), WeaponRules::Row(84)->price);
    c84->OnPurchase();
    EXPECT_EQ(player.dollars(), WeaponRules::Row(83)->price);
    EXPECT_FALSE(player.IsWeaponOwn(84));
    EXPECT_NE(view->NoEnoughCoin.Get(), nullptr) << "the shortage tip";

    BackPackItemView* c83 = Cell(83);
    ASSERT_TRUE(Press(c83->mButton));
    c83->OnPurchase();
    EXPECT_EQ(player.dollars(), 0);
    EXPECT_TRUE(player.IsWeaponOwn(83));
    EXPECT_EQ(TextOf(view->text_Coins), "0");
    PurchaseSuccess* gain = view->purchaseSuss.Get();
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->backpackPanelMgr.Get(), view);
    EXPECT_TRUE(Shown(gain->RewardRoot)) << "the Shop form";
    Seconds(3.2);
    ASSERT_TRUE(Press(gain->purchase));
    Step(1);
    EXPECT_EQ(view->purchaseSuss.Get(), nullptr);
    EXPECT_EQ(player.GetWeaponInUse(0), 83);
    EXPECT_TRUE(Shown(c83->goEquipedSelect));
    EXPECT_FALSE(Shown(Cell(81)->goEquipedSelect));
}

// Back destroys the view and its 3D model and opens nothing; a view destroyed otherwise takes
// its model along too.
TEST_F(TabbedBackpackTest, BackOnlyDestroysTheViewAndItsModel) {
    for (const bool back : {true, false}) {
        SCOPED_TRACE(back);
        ASSERT_NE(Open(), nullptr);
        view->CreatModle("81");
        const km::Handle<km::GameObject> model = view->currDispaly;
        ASSERT_NE(model.Get(), nullptr);
        ClearTrace();
        if (back)
            ASSERT_TRUE(Press(view->btnBack));
        else
            km::GameObject::Destroy(view->GetGameObject());
        Step(1);
        EXPECT_EQ(handle.Get(), nullptr);
        EXPECT_EQ(model.Get(), nullptr);
        EXPECT_EQ(Opened(Lines("ui")), 0) << "nothing reopened";
        view = nullptr;
    }
}

// The way back to the menu's tab bar: the combat tab with the bar's entry clip when no tab is
// remembered, else the remembered tab without it, which is then forgotten.
TEST_F(TabbedBackpackTest, ReloadMapNewOpensTheRememberedTab) {
    using Tab = UIBookMarkPanel::UIBtnType;
    for (const Tab remembered : {Tab::Max, Tab::BtnTargetPractice}) {
        SCOPED_TRACE(static_cast<int>(remembered));
        ASSERT_NE(Open(), nullptr);
        UIManager::preBtnType = static_cast<int32_t>(remembered);
        ClearTrace();
        view->ReloadMapNew();
        Step(1);
        UIBookMarkPanel* bar = km::SceneManager::FindFirst<UIBookMarkPanel>(true);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->canPlayeEnterAni, remembered == Tab::Max);
        EXPECT_EQ(bar->preType, Tab::BtnTargetPractice);
        const std::vector<std::string> ui = Lines("ui");
        EXPECT_NE(std::find(ui.begin(), ui.end(), "ui open GameRootNew(Clone)"), ui.end());
        EXPECT_EQ(UIManager::preBtnType, static_cast<int32_t>(Tab::Max));
        km::GameObject::DestroyImmediate(bar->GetGameObject());
        km::GameObject::DestroyImmediate(view->GetGameObject());
    }
}

// The stock bar belongs to the view: a bullet purchase shows the new dollars in its text.
TEST_F(TabbedBackpackTest, TheStockBarShowsTheViewsDollarsAfterABulletPurchase) {
    Player& player = Player::instance();
    corvane::WeaponDefine& row = *Tables().GetWeaponByid(82);
    row.bulletLimit = 12;
    row.restoreSpeed = 2.5f;
    player.SetWeaponOwn(82);
    player.SetWeaponBulletCount(82, 5);
    player.OnBulletsRestore(82, corvane::Utils::timestamp());  // nothing to catch up
    player.SetDollars(1000);
    ASSERT_NE(Open(), nullptr);
    UIWeaponBulletInfo* bar = view->GetGameObject()->GetComponentInChildren<UIWeaponBulletInfo>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->backPackView.Get(), view);
    bar->OnWeaponChange(&row);
    bar->OnClickBtnAdd();
    km::GameObject* panel = km::GameObject::Find("BuyBulletsPanel(Clone)");
    ASSERT_NE(panel, nullptr);
    Step(1);
    ASSERT_TRUE(Press(panel->GetComponent<BuyBulletsPanel>()->btnBuy));
    EXPECT_EQ(player.dollars(), 1000 - 83 * 7);
    EXPECT_EQ(TextOf(view->text_Coins), std::to_string(1000 - 83 * 7));
}

}  // namespace
}  // namespace weapontest
