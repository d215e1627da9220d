// The purchase suggestion: the most expensive affordable InStock weapon, diamond weapons first,
// never the same weapon twice in a run, hidden when nothing is left; its buy, which looks at the
// balance again at the press.
#include <gtest/gtest.h>

#include <vector>

#include <algorithm>
#include <string>

#include "battle/screens/WinOrLosePanel.h"
#include "data/player/Player.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "rewards/SuggestToBuyInfo.h"
#include "src/weapons/WeaponFixture.h"
#include "ui/UIManager.h"
#include "weapons/backpack/PurchaseSuccess.h"

namespace {

class SuggestToBuyInfoTest : public weapontest::WeaponTest {};

TEST_F(SuggestToBuyInfoTest, SuggestsTheDearestAffordableWeaponOnce) {
    corvane::Player& player = corvane::Player::instance();
    std::vector<int32_t> ids;
    for (const auto& e : player.Info().weapons())
        ids.push_back(e.key());
    for (int32_t id : ids)
        player.SetWeaponOwn(id);
    // Dollar weapons 62 (2500) and 31 (1200), diamond weapon 63 (120), advert weapon 94.
    for (int32_t id : {31, 62, 63, 94})
        player.SetWeaponInStock(id);
    player.SetDollars(2500);
    player.SetDiamonds(100);
    km::GameObject* obj = km::GameObject::Create("SuggestToBuy");
    obj->SetActive(false);
    auto* tips = obj->AddComponent<SuggestToBuyInfo>();

    struct Step {
        int diamonds;
        bool shown;
        int weapon;
    };
    const Step steps[] = {{100, true, 62}, {120, true, 63}, {120, true, 31}, {120, false, 31}};
    for (const Step& s : steps) {
        player.SetDiamonds(s.diamonds);
        obj->SetActive(false);
        EXPECT_EQ(tips->ExhibitionPurchasable(), s.shown) << s.weapon;
        EXPECT_EQ(obj->IsActiveSelf(), s.shown) << s.weapon;
        EXPECT_EQ(tips->weaponID, s.weapon);
    }
    EXPECT_EQ(UIManager::shownWeapons, (std::vector<int32_t>{62, 63, 31}));
}

// Every weapon Own but the few a case puts in stock.
class SuggestToBuyTableTest : public weapontest::WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        BestLevel(12);
        UIManager::InitRewardWeaponList();
        corvane::Player& player = corvane::Player::instance();
        std::vector<int32_t> ids;
        for (const auto& e : player.Info().weapons())
            ids.push_back(e.key());
        for (int32_t id : ids)
            player.SetWeaponOwn(id);
    }
    SuggestToBuyInfo* Popup() {
        km::GameObject* obj = km::GameObject::Create("SuggestToBuy");
        obj->SetActive(false);
        return obj->AddComponent<SuggestToBuyInfo>();
    }
    static int State(int32_t id) {
        for (const auto& e : corvane::Player::instance().Info().weapons())
            if (e.key() == id) return e.value();
        return -1;
    }
};

TEST_F(SuggestToBuyTableTest, TheDearestFirstAndNeverTwice) {
    corvane::Player& player = corvane::Player::instance();
    // Dollar weapons of 5000 (85) and 8000 (86), a row the record has no state for (999), and the
    // advert weapon 94 priced in dollars for the case.
    Tables().GetWeaponByid(85)->price = 5000;
    Tables().GetWeaponByid(86)->price = 8000;
    corvane::WeaponDefine extra = *Tables().GetWeaponByid(85);
    extra.id = 999;
    extra.price = 9000;
    Tables().Weapon.push_back(extra);
    Tables().GetWeaponByid(94)->currentcyType = 1;
    Tables().GetWeaponByid(94)->price = 9500;
    for (int32_t id : {85, 86, 94})
        player.SetWeaponInStock(id);
    ASSERT_TRUE(UIManager::IsAdRewardWeapon(94));
    player.SetDollars(10000);
    player.SetDiamonds(0);
    SuggestToBuyInfo* tips = Popup();
    for (const int32_t expected : {8000, 5000}) {
        tips->GetGameObject()->SetActive(false);
        ASSERT_TRUE(tips->ExhibitionPurchasable());
        EXPECT_EQ(Tables().GetWeaponByid(tips->weaponID)->price, expected);
    }
    tips->GetGameObject()->SetActive(false);
    EXPECT_FALSE(tips->ExhibitionPurchasable()) << "every candidate suggested";
    EXPECT_FALSE(tips->GetGameObject()->IsActiveSelf());
}

// A buy lowers the weapon's currency, opens the gain screen in its win-panel form, reports the
// purchase, owns the weapon, refreshes the end screen's counters and hides the popup; a balance
// that fell since the popup showed gets the shortage tip, the popup hides, nothing is written.
TEST_F(SuggestToBuyTableTest, TheBuyLooksAtTheBalanceAgain) {
    corvane::Player& player = corvane::Player::instance();
    struct Case {
        int32_t diamondsAtPress;
        bool bought;
    };
    for (const Case& c : {Case{100, true}, Case{119, false}}) {
        player.SetWeaponInStock(63);  // 120 diamonds
        player.SetDiamonds(150);
        km::GameObject* endObj = km::GameObject::Create("EndScreen");
        endObj->SetActive(false);
        WinOrLosePanel* end = endObj->AddComponent<WinOrLosePanel>();
        km::GameObject* txt = km::GameObject::Create("diamondTxt");
        txt->GetTransform().SetParent(&endObj->GetTransform(), false);
        end->diamondTxt = txt->AddComponent<km::Text>()->GetHandleAs<km::Text>();
        endObj->SetActive(true);
        SuggestToBuyInfo* tips = Popup();
        tips->winOrLose = end->GetHandleAs<WinOrLosePanel>();
        UIManager::shownWeapons.clear();
        ASSERT_TRUE(tips->ExhibitionPurchasable());
        ASSERT_EQ(tips->weaponID, 63);
        EXPECT_EQ(tips->type, CurrencyType::Diamond);
        player.SetDiamonds(c.bought ? c.diamondsAtPress + 120 : c.diamondsAtPress);
        ClearTrace();
        tips->OnClickPurchaseWeapon();
        EXPECT_FALSE(tips->GetGameObject()->IsActiveSelf());
        EXPECT_EQ(player.diamonds(), c.diamondsAtPress);
        EXPECT_EQ(State(63), c.bought ? corvane::data::Own : corvane::data::InStock);
        km::GameObject* gain = km::GameObject::Find("Gain_weaponNew(Clone)");
        EXPECT_EQ(gain != nullptr, c.bought);
        if (gain) {
            EXPECT_TRUE(gain->GetComponent<PurchaseSuccess>()->isWinPanel);
        }
        const std::vector<std::string> analytics = Lines("analytics");
        EXPECT_EQ(
            std::any_of(analytics.begin(), analytics.end(),
                        [](const std::string& l) { return l.starts_with("analytics EVT_WEAPON_PURCHASE"); }),
            c.bought);
        EXPECT_EQ(end->diamondTxt.Get()->GetText(), c.bought ? std::to_string(c.diamondsAtPress) : "");
        EXPECT_EQ(tips->NoEnoughCoin.Get() != nullptr, !c.bought) << "the shortage tip";
        km::GameObject::Destroy(endObj);
        if (gain) km::GameObject::Destroy(gain);
        Step(1);
    }
}

}  // namespace
