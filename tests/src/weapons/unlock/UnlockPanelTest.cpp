// The 2D unlock screen on its template ("UnPack/UnlockPanel") over a small end screen: the single
// view's buttons by the dollars held and what buy-and-equip and close write (the dollars looked
// at again at the press), the batch cells, the pop-up and light turn, the currency view's take and
// the go-to-shop step on a shop template of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/screens/WinOrLosePanel.h"
#include "battle/time/CountdownSettlement.h"
#include "data/player/Player.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Transform.h"
#include "frame/res/UnPackTemplates.h"
#include "rewards/SuggestToBuyInfo.h"
#include "src/weapons/WeaponFixture.h"
#include "ui/UIManager.h"
#include "weapons/shop/WeaponShopPanel.h"
#include "weapons/unlock/UnlockItem.h"
#include "weapons/unlock/UnlockPanel.h"

namespace {

int State(int32_t id) {
    for (const auto& e : corvane::Player::instance().Info().weapons())
        if (e.key() == id) return e.value();
    return -1;
}

class UnlockPanelTest : public weapontest::WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        BestLevel(12);
        km::GameObject* obj = km::GameObject::Create("EndScreen");
        obj->SetActive(false);
        end = obj->AddComponent<WinOrLosePanel>();
        km::GameObject* coins = km::GameObject::Create("CoinTxt");
        coins->GetTransform().SetParent(&obj->GetTransform(), false);
        end->CoinTxt = coins->AddComponent<km::Text>()->GetHandleAs<km::Text>();
        km::GameObject* tips = km::GameObject::Create("SuggestToBuy");
        tips->GetTransform().SetParent(&obj->GetTransform(), false);
        tips->SetActive(false);
        end->suggestToBuy = tips->AddComponent<SuggestToBuyInfo>()->GetHandleAs<SuggestToBuyInfo>();
        obj->SetActive(true);
    }
    UnlockPanel* Open() {
        km::GameObject* obj = UnPackTemplates::Instantiate("UnPack/UnlockPanel");
        EXPECT_NE(obj, nullptr);
        UnlockPanel* p = obj ? obj->GetComponent<UnlockPanel>() : nullptr;
        if (p) p->winOrLose = end->GetHandleAs<WinOrLosePanel>();
        screen = p ? p->GetHandleAs<UnlockPanel>() : km::Handle<UnlockPanel>{};
        Step(1);  // its Start wires the buttons
        return p;
    }
    const corvane::WeaponDefine& Row(int32_t id) { return *Tables().GetWeaponByid(id); }
    static bool Shown(const km::Handle<km::Button>& b) { return b.Get()->GetGameObject()->IsActiveSelf(); }
    static int Pref(const corvane::WeaponDefine& row) {
        return km::Preferences::Instance().GetInt(row.name, 0);
    }

    WinOrLosePanel* end = nullptr;
    km::Handle<UnlockPanel> screen;
};

// The buy button shows once the dollars reach the price, whatever the row's currency (83 is priced
// in diamonds); otherwise the close button.
TEST_F(UnlockPanelTest, TheSingleViewOffersBuyWhenTheDollarsReachThePrice) {
    struct Case {
        int32_t id, dollars;
        bool buy;
    };
    for (const Case& c : {Case{82, 1799, false}, Case{82, 1800, true}, Case{82, 1801, true},
                          Case{83, 90, true}, Case{83, 89, false}}) {
        corvane::Player::instance().SetDollars(c.dollars);
        UnlockPanel* p = Open();
        ASSERT_NE(p, nullptr);
        p->OnShow(Row(c.id), Row(c.id).name);
        EXPECT_EQ(Shown(p->btnPurchase), c.buy) << c.id << " " << c.dollars;
        EXPECT_EQ(Shown(p->btnClose), !c.buy) << c.id << " " << c.dollars;
        EXPECT_EQ(State(c.id), corvane::data::InStock);
        EXPECT_EQ(p->price.Get()->GetText(), std::to_string(Row(c.id).price));
        EXPECT_EQ(p->gunName.Get()->GetText(), Row(c.id).name);
        EXPECT_NE(p->weaponLv.Get()->GetSprite(), nullptr);
        km::GameObject::Destroy(p->GetGameObject());
        Step(1);
    }
}

// Buy and equip takes the price in dollars, marks the weapon seen, refreshes the end screen, owns
// and equips it and closes; the end screen then suggests a weapon. Close marks it new.
TEST_F(UnlockPanelTest, BuyAndEquipOrCloseWriteTheirRecords) {
    corvane::Player& player = corvane::Player::instance();
    player.SetWeaponInStock(63);
    player.SetDiamonds(120);
    player.SetDollars(1800);
    UnlockPanel* p = Open();
    p->OnShow(Row(82), Row(82).name);
    p->btnPurchase.Get()->Press();
    EXPECT_EQ(player.dollars(), 0);
    EXPECT_EQ(Pref(Row(82)), 1);
    EXPECT_EQ(State(82), corvane::data::Own);
    EXPECT_EQ(player.GetWeaponInUse(Row(82).weaponType), 82);
    EXPECT_EQ(end->CoinTxt.Get()->GetText(), "0");
    EXPECT_EQ(screen.Get(), nullptr);
    Step(1);
    EXPECT_TRUE(end->suggestToBuy.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(end->suggestToBuy.Get()->weaponID, 63);

    player.SetDollars(10);
    p = Open();
    p->OnShow(Row(84), Row(84).name);
    ASSERT_TRUE(Shown(p->btnClose));
    p->btnClose.Get()->Press();
    EXPECT_EQ(State(84), corvane::data::InStock);
    EXPECT_EQ(Pref(Row(84)), -1);
    EXPECT_EQ(player.dollars(), 10);
    EXPECT_EQ(screen.Get(), nullptr);
}

// Dollars spent elsewhere after the button showed: the press shows the shortage tip and writes
// nothing.
TEST_F(UnlockPanelTest, BuyAndEquipLooksAtTheDollarsAgain) {
    corvane::Player& player = corvane::Player::instance();
    player.SetDollars(1800);
    UnlockPanel* p = Open();
    p->OnShow(Row(82), Row(82).name);
    ASSERT_TRUE(Shown(p->btnPurchase));
    player.SetDollars(1000);
    trace.clear();
    p->btnPurchase.Get()->Press();
    EXPECT_EQ(player.dollars(), 1000);
    EXPECT_EQ(State(82), corvane::data::InStock);
    EXPECT_FALSE(km::Preferences::Instance().HasKey(Row(82).name));
    EXPECT_NE(screen.Get(), nullptr);
    EXPECT_NE(p->NoEnoughCoin.Get(), nullptr) << "the shortage tip";
    const std::vector<std::string> ui = Lines("ui");
    EXPECT_NE(std::find(ui.begin(), ui.end(), "ui open TipPurchase(Clone)"), ui.end());
}

// One cell per id under the list, each weapon new and InStock; a weapon without a drawing (23's is
// removed for the case) keeps the template's picture and logs the line. The batch pop-up shows the
// list once it has grown.
TEST_F(UnlockPanelTest, TheBatchListMakesACellPerWeapon) {
    RemoveResource("Weapon/WeaponDiagram/23");
    UnlockPanel* p = Open();
    p->BatchActive({82, 23, 84});
    km::Transform& content = p->content.Get()->GetTransform();
    ASSERT_EQ(content.GetChildCount(), 3);
    EXPECT_EQ(CountLog(UnlockItem::kMissingDrawing), 1);
    const std::vector<int32_t> ids{82, 23, 84};
    km::GameObject* plain = UnPackTemplates::Instantiate(UnlockPanel::kItemPath);
    const std::string templatePicture = plain->GetComponent<UnlockItem>()->gun.Get()->GetSpriteName();
    ASSERT_FALSE(templatePicture.empty());
    for (int i = 0; i < 3; ++i) {
        UnlockItem* cell = content.GetChild(i)->GetGameObject()->GetComponent<UnlockItem>();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->weaponName.Get()->GetText(), Row(ids[i]).name);
        EXPECT_EQ(State(ids[i]), corvane::data::InStock);
        EXPECT_EQ(Pref(Row(ids[i])), -1);
        const std::string sprite = cell->gun.Get()->GetSpriteName();
        EXPECT_EQ(sprite == templatePicture, ids[i] == 23) << ids[i] << " " << sprite;
    }

    p->go_Batch.Get()->SetActive(true);
    p->PopupAni(true);
    EXPECT_EQ(CountSound("UI_TURN_OUT"), 1);
    Seconds(0.15);
    EXPECT_FALSE(p->scroll.Get()->IsActiveSelf());
    Seconds(0.2);
    EXPECT_TRUE(p->scroll.Get()->IsActiveSelf());
    EXPECT_FLOAT_EQ(p->go_Batch.Get()->GetTransform().GetLocalScale().x, 1.0f);
}

// The single pop-up scales in over 0.3 s; then the light turns 360 degrees every 5 s, on and on.
TEST_F(UnlockPanelTest, TheSinglePopupScalesInThenTurnsTheLight) {
    UnlockPanel* p = Open();
    p->OnShow(Row(82), Row(82).name);
    p->PopupAni(false);
    km::Transform& single = p->go_Single.Get()->GetTransform();
    km::Transform& light = p->lightBG.Get()->GetGameObject()->GetTransform();
    Seconds(0.15);
    EXPECT_GT(single.GetLocalScale().x, 0.3f);
    EXPECT_LT(single.GetLocalScale().x, 1.0f);
    Seconds(0.15);
    EXPECT_FLOAT_EQ(single.GetLocalScale().x, 1.0f);
    auto pointsTo = [&light] { return light.GetLocalRotation() * glm::vec3(1.0f, 0.0f, 0.0f); };
    for (double at : {1.25, 5.0}) {  // a quarter turn, then the same after a whole loop more
        Seconds(at);
        const glm::vec3 v = pointsTo();
        EXPECT_NEAR(v.x, 0.0f, 0.05f) << at;
        EXPECT_NEAR(v.y, 1.0f, 0.05f) << at;
    }
}

// The currency view counts the reward up and takes both amounts into the record.
TEST_F(UnlockPanelTest, TheCurrencyViewsTakeAddsBothAmounts) {
    corvane::Player& player = corvane::Player::instance();
    player.SetDollars(100);
    player.SetDiamonds(5);
    UnlockPanel* p = Open();
    p->RewardCurrency(300, 20);
    EXPECT_TRUE(p->go_Currency.Get()->IsActiveSelf());
    EXPECT_FALSE(p->box.Get()->IsActiveSelf());
    CountdownSettlement* settle = p->countDownSettle.Get();
    EXPECT_TRUE(settle->isWinPanel);
    Seconds(2.0);
    EXPECT_EQ(settle->dollarText.Get()->GetText(), "300");
    settle->clickToReceive.Get()->Press();
    EXPECT_EQ(player.dollars(), 400);
    EXPECT_EQ(player.diamonds(), 25);
}

// Go to shop: once the shop has loaded it carries the weapon's id and the screen's grandparent is
// gone; a screen destroyed while the shop loads opens none and destroys nothing.
TEST_F(UnlockPanelTest, GoToShopOpensTheShopWithTheWeaponAndDropsTheGrandparent) {
    AddTemplate("Unpack/ShopPanel", R"({"name": "ShopPanel", "components": [{"type": "WeaponShopPanel"}]})");
    corvane::Player::instance().SetDollars(0);
    for (bool destroyFirst : {false, true}) {
        km::GameObject* grand = km::GameObject::Create("Grand");
        const km::Handle<km::GameObject> grandHandle = grand->GetHandle();
        km::GameObject* parent = km::GameObject::Create("Parent");
        parent->GetTransform().SetParent(&grand->GetTransform(), false);
        UnlockPanel* p = Open();
        p->GetTransform().SetParent(&parent->GetTransform(), false);
        p->OnShow(Row(84), Row(84).name);
        trace.clear();
        p->GoToShop();
        if (destroyFirst) km::GameObject::Destroy(p->GetGameObject());
        Step(5);
        km::GameObject* shop = km::GameObject::Find("ShopPanel(Clone)");
        if (destroyFirst) {
            EXPECT_EQ(shop, nullptr);
            EXPECT_NE(grandHandle.Get(), nullptr);
            const std::vector<std::string> ui = Lines("ui");
            EXPECT_EQ(std::find(ui.begin(), ui.end(), "ui open ShopPanel(Clone)"), ui.end());
            continue;
        }
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->GetComponent<WeaponShopPanel>()->unlockWeaponID, 84);
        EXPECT_EQ(grandHandle.Get(), nullptr);
        EXPECT_EQ(screen.Get(), nullptr);
        km::GameObject::Destroy(shop);
        Step(1);
    }
}

}  // namespace
