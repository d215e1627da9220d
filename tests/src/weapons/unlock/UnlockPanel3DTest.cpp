// The 3D unlock screen inside the test result panel ("UnPack/UnlockTestResult"): the pages over
// the carousel (dots, arrows, the one turnable model), what each currency shows, the purchases
// (diamonds, a credit made while the page showed, a balance that fell, the coin currency), the
// gain-weapon screen's buttons, the currency view, a missing model and the screen's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/screens/WinOrLosePanel.h"
#include "battle/time/CountdownSettlement.h"
#include "data/player/Player.h"
#include "engine/camera/Camera.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Transform.h"
#include "frame/input/TouchHelp.h"
#include "frame/res/UnPackTemplates.h"
#include "rewards/SuggestToBuyInfo.h"
#include "src/weapons/WeaponFixture.h"
#include "ui/UIManager.h"
#include "ui/list/ScrollView3DUtil.h"
#include "weapons/backpack/PurchaseSuccess.h"
#include "weapons/unlock/UnlockPanel3D.h"
#include "weapons/unlock/WeaponUnlockInfo3D.h"

namespace {

int State(int32_t id) {
    for (const auto& e : corvane::Player::instance().Info().weapons())
        if (e.key() == id) return e.value();
    return -1;
}

class UnlockPanel3DTest : public weapontest::WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        BestLevel(12);
        UIManager::InitRewardWeaponList();
        km::GameObject::Create("CameraShop")->AddComponent<km::Camera>();
    }
    // The result panel with its 3D screen filled with `ids` and popped up.
    UnlockPanel3D* Open(const std::vector<int32_t>& ids) {
        km::GameObject* obj = UnPackTemplates::Instantiate("UnPack/UnlockTestResult");
        EXPECT_NE(obj, nullptr);
        end = obj ? obj->GetComponent<WinOrLosePanel>() : nullptr;
        if (!end) return nullptr;
        Step(1);
        UnlockPanel3D* unlock = end->unlockPanel3D.Get();
        unlock->BatchActive(ids);
        unlock->GetGameObject()->SetActive(true);
        unlock->PopupAni();
        screen = unlock->GetHandleAs<UnlockPanel3D>();
        page = unlock->weaponUnlockInfo.Get();
        return unlock;
    }
    // The background clip, then the models' 0.3 s pop-up.
    static void Enter() { Seconds(0.9); }
    km::GameObject* Model(int32_t page_) { return page->dicWeaponModel.at(page_).Get(); }
    static bool CanRotate(km::GameObject* model) { return model->GetComponent<TouchHelp>()->canRotate; }
    static bool Active(const km::Handle<km::GameObject>& o) { return o.Get()->IsActiveSelf(); }
    static bool On(const km::Handle<km::Button>& b) { return b.Get()->interactable; }
    static float Alpha(const km::Handle<km::Image>& i) { return i.Get()->color.w; }
    bool Light(int dot) const {
        return page->points[static_cast<size_t>(dot)]
            .Get()
            ->GetTransform()
            .GetChild(0)
            ->GetGameObject()
            ->IsActiveSelf();
    }
    void Close() {
        if (end) km::GameObject::Destroy(end->GetGameObject());
        Step(1);
    }

    WinOrLosePanel* end = nullptr;
    WeaponUnlockInfo3D* page = nullptr;
    km::Handle<UnlockPanel3D> screen;
};

TEST_F(UnlockPanel3DTest, OneWeaponShowsNoDotsOrArrows) {
    Open({82});
    EXPECT_FALSE(Active(page->pointParent));
    EXPECT_FALSE(page->btn_left.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(page->btn_right.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(page->weaponName.Get()->GetText(), Tables().GetWeaponByid(82)->name);
    EXPECT_EQ(CountSound("UI_TURN_OUT"), 1);
}

// Paging right to the end and back: the arrows switch off at the ends (alpha 0.3), the dots light
// per page, and only the current page's model turns, the one left returning to zero rotation.
TEST_F(UnlockPanel3DTest, PagingMovesTheArrowsDotsAndTheTurnableModel) {
    corvane::Player::instance().SetDollars(5000);
    Open({82, 84, 85});
    ASSERT_EQ(page->points.size(), 3u);
    EXPECT_FALSE(On(page->btn_left));
    EXPECT_FLOAT_EQ(Alpha(page->btn_img_left), 0.3f);
    EXPECT_FALSE(CanRotate(Model(0))) << "not before the models have popped up";
    Enter();
    EXPECT_TRUE(CanRotate(Model(0)));
    EXPECT_FLOAT_EQ(Model(2)->GetTransform().GetLocalScale().x, 1.0f);
    EXPECT_TRUE(Model(2)->IsActiveSelf());

    struct Move {
        bool right;
        int page;
        bool leftOn, rightOn;
    };
    for (const Move& m : {Move{true, 1, true, true}, Move{true, 2, true, false}, Move{false, 1, true, true},
                          Move{false, 0, false, true}}) {
        const int from = page->preWeaponIndex;
        Model(from)->GetTransform().SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0.0f, 1.0f, 0.0f)));
        (m.right ? page->btn_right : page->btn_left).Get()->Press();
        Seconds(0.3);
        EXPECT_EQ(page->preWeaponIndex, m.page);
        EXPECT_EQ(page->weaponName.Get()->GetText(), Tables().GetWeaponByid(page->weaponID[m.page])->name);
        EXPECT_EQ(On(page->btn_left), m.leftOn) << m.page;
        EXPECT_EQ(On(page->btn_right), m.rightOn) << m.page;
        EXPECT_FLOAT_EQ(Alpha(page->btn_img_left), m.leftOn ? 1.0f : 0.3f) << m.page;
        EXPECT_FLOAT_EQ(Alpha(page->btn_img_right), m.rightOn ? 1.0f : 0.3f) << m.page;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Light(i), i == m.page) << m.page << " dot " << i;
            EXPECT_EQ(CanRotate(Model(i)), i == m.page) << m.page << " model " << i;
        }
        EXPECT_FLOAT_EQ(Model(from)->GetTransform().GetLocalRotation().w, 1.0f) << "the model left";
    }
}

// What a page shows by the row's currency and the amount held when the page view started; a page
// with the arrow closes the whole screen and charges nothing (the coin currency among them).
TEST_F(UnlockPanel3DTest, APageShowsThePriceOnlyBelowTheAmountHeld) {
    struct Case {
        const char* what;
        int currency, price, dollars, diamonds, adViews;
        bool priceShown;
        const char* adText;
    };
    const Case cases[] = {
        {"dollars above", 1, 1800, 1801, 0, 0, true, nullptr},
        {"dollars exact", 1, 1800, 1800, 5000, 0, false, nullptr},
        {"diamonds above", 2, 90, 5000, 91, 0, true, nullptr},
        {"diamonds exact", 2, 90, 5000, 90, 0, false, nullptr},
        {"advert, more watched", 3, 5, 5000, 5000, 7, false, "5/5"},
        {"advert, fewer watched", 3, 5, 5000, 5000, 2, false, "2/5"},
        {"coin", 0, 100, 5000, 5000, 0, false, nullptr},
    };
    corvane::Player& player = corvane::Player::instance();
    for (const Case& c : cases) {
        corvane::WeaponDefine& row = *Tables().GetWeaponByid(82);
        row.currentcyType = c.currency;
        row.price = c.price;
        player.SetDollars(c.dollars);
        player.SetDiamonds(c.diamonds);
        player.SetRewardAdViews(c.adViews);
        Open({82});
        EXPECT_EQ(Active(page->go_Price), c.priceShown) << c.what;
        EXPECT_EQ(Active(page->go_Arrow), !c.priceShown) << c.what;
        EXPECT_EQ(Active(page->go_Ad), c.adText != nullptr) << c.what;
        if (c.adText) {
            EXPECT_EQ(page->ad_text.Get()->GetText(), c.adText) << c.what;
        }
        if (c.priceShown) {
            EXPECT_EQ(page->price.Get()->GetText(), std::to_string(c.price)) << c.what;
            EXPECT_EQ(page->currencyImg.Get()->GetSprite(), c.currency == 1 ? page->coins : page->diamonds)
                << c.what;
            Close();
            continue;
        }
        page->btnPurchase.Get()->Press();
        Step(1);
        EXPECT_EQ(screen.Get(), nullptr) << c.what;
        EXPECT_EQ(player.dollars(), c.dollars) << c.what;
        EXPECT_EQ(player.diamonds(), c.diamonds) << c.what;
        EXPECT_EQ(State(82), corvane::data::InStock) << c.what;
        Close();
    }
}

// A diamond purchase lowers only the diamonds and opens the gain screen over the hidden carousel;
// its main button equips and closes the unlock screen, its close button closes it too.
TEST_F(UnlockPanel3DTest, ADiamondPurchaseHandsOverToTheGainScreen) {
    corvane::Player& player = corvane::Player::instance();
    for (bool main : {true, false}) {
        player.SetWeaponInStock(83);
        player.SetDollars(50);
        player.SetDiamonds(100);
        UnlockPanel3D* unlock = Open({83});
        Enter();
        ClearTrace();
        page->btnPurchase.Get()->Press();
        EXPECT_EQ(player.diamonds(), 10);
        EXPECT_EQ(player.dollars(), 50);
        EXPECT_EQ(State(83), corvane::data::Own);
        EXPECT_EQ(end->diamondTxt.Get()->GetText(), "10");
        EXPECT_FALSE(unlock->scrollView3D.Get()->GetGameObject()->IsActiveSelf());
        km::GameObject* gainObj = km::GameObject::Find("Gain_weaponNew(Clone)");
        ASSERT_NE(gainObj, nullptr);
        PurchaseSuccess* gain = gainObj->GetComponent<PurchaseSuccess>();
        EXPECT_TRUE(gain->isWinPanel);
        EXPECT_EQ(gain->weaponUnlock.Get(), page);
        const std::vector<std::string> analytics = Lines("analytics");
        EXPECT_NE(
            std::find_if(analytics.begin(), analytics.end(),
                         [](const std::string& l) { return l.starts_with("analytics EVT_WEAPON_PURCHASE"); }),
            analytics.end());
        Step(1);  // the gain screen wires its buttons
        // The template keeps the close button hidden in this form; shown here to press it.
        if (!main) gain->btnClose.Get()->GetGameObject()->SetActive(true);
        ASSERT_TRUE((main ? gain->purchase : gain->btnClose).Get()->Press()) << main;
        Step(1);
        EXPECT_EQ(screen.Get(), nullptr) << main;
        EXPECT_EQ(km::GameObject::Find("Gain_weaponNew(Clone)"), nullptr);
        EXPECT_EQ(player.GetWeaponInUse(Tables().GetWeaponByid(83)->weaponType) == 83, main);
        player.SetWeaponInUse(81);
        Close();
    }
}

// The purchase writes the record's balance minus the price: a credit made after the page view
// started stays; a balance that fell below the price shows the shortage tip and writes nothing.
TEST_F(UnlockPanel3DTest, ADollarPurchaseChargesTheRecordsBalance) {
    corvane::Player& player = corvane::Player::instance();
    struct Case {
        int32_t meanwhile;
        bool bought;
        int32_t left;
    };
    for (const Case& c : {Case{2500, true, 700}, Case{1000, false, 1000}}) {
        player.SetWeaponInStock(82);
        player.SetDollars(2000);
        Open({82});
        ASSERT_TRUE(Active(page->go_Price));
        player.SetDollars(c.meanwhile);
        page->btnPurchase.Get()->Press();
        EXPECT_EQ(player.dollars(), c.left) << c.meanwhile;
        EXPECT_EQ(State(82), c.bought ? corvane::data::Own : corvane::data::InStock) << c.meanwhile;
        EXPECT_EQ(km::GameObject::Find("Gain_weaponNew(Clone)") != nullptr, c.bought);
        EXPECT_EQ(page->NoEnoughCoin.Get() != nullptr, !c.bought) << "the shortage tip";
        if (c.bought) {
            EXPECT_EQ(page->currCoins, 200) << "the page's own figure only lowers";
            km::GameObject::Destroy(km::GameObject::Find("Gain_weaponNew(Clone)"));
        }
        Close();
    }
}

// The currency view counts up; taking the amounts pays them and destroys the screen.
TEST_F(UnlockPanel3DTest, TheCurrencyViewsTakeDestroysTheScreen) {
    corvane::Player& player = corvane::Player::instance();
    player.SetDollars(100);
    km::GameObject* obj = UnPackTemplates::Instantiate("UnPack/UnlockTestResult");
    end = obj->GetComponent<WinOrLosePanel>();
    Step(1);
    UnlockPanel3D* unlock = end->unlockPanel3D.Get();
    screen = unlock->GetHandleAs<UnlockPanel3D>();
    unlock->GetGameObject()->SetActive(true);
    unlock->RewardCurrency(300, 20);
    EXPECT_TRUE(Active(unlock->go_Currency));
    EXPECT_FALSE(Active(unlock->box));
    Seconds(2.0);
    unlock->countDownSettle.Get()->clickToReceive.Get()->Press();
    Step(1);
    EXPECT_EQ(player.dollars(), 400);
    EXPECT_EQ(player.diamonds(), 20);
    EXPECT_EQ(screen.Get(), nullptr);
}

// The weapons are new and InStock once BatchActive returns; a weapon without a model keeps its
// page while the models close up.
TEST_F(UnlockPanel3DTest, AMissingModelKeepsItsPage) {
    Open({31, 82});
    EXPECT_EQ(CountLog("can not found weapon model"), 1);
    for (int32_t id : {31, 82}) {
        EXPECT_EQ(State(id), corvane::data::InStock);
        EXPECT_EQ(km::Preferences::Instance().GetInt(Tables().GetWeaponByid(id)->name, 0), -1);
    }
    EXPECT_EQ(page->weaponID, (std::vector<int32_t>{31, 82}));
    ASSERT_EQ(page->dicWeaponModel.size(), 1u);
    EXPECT_TRUE(Model(0)->GetName().starts_with("82"));
    EXPECT_FLOAT_EQ(Model(0)->GetTransform().GetLocalPosition().x, 0.0f);
    EXPECT_EQ(page->points.size(), 2u);
}

// Destroying the screen, also before its models have popped up, destroys the models and the
// carousel and lets the end screen suggest a weapon.
TEST_F(UnlockPanel3DTest, DestroyingTheScreenEndsTheCarouselAndSuggests) {
    corvane::Player& player = corvane::Player::instance();
    player.SetWeaponInStock(63);
    player.SetDiamonds(120);
    UnlockPanel3D* unlock = Open({82, 84});
    const km::Handle<km::GameObject> model0 = Model(0)->GetHandle();
    const km::Handle<km::GameObject> model1 = Model(1)->GetHandle();
    const km::Handle<ScrollView3DUtil> carousel = unlock->scrollView3D;
    ASSERT_TRUE(end->isUnlockWeapon);
    km::GameObject::Destroy(unlock->GetGameObject());
    Seconds(1.0);
    EXPECT_EQ(model0.Get(), nullptr);
    EXPECT_EQ(model1.Get(), nullptr);
    EXPECT_EQ(carousel.Get(), nullptr);
    EXPECT_FALSE(end->isUnlockWeapon);
    EXPECT_TRUE(end->suggestToBuy.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(end->suggestToBuy.Get()->weaponID, 63);
}

}  // namespace
