// The gift-pack store layer over the built content and tables: a purchase result delivered
// through IAPManager owns the pack's weapons once and turns forced ads off, the ad-free pack
// panel and the practice hub's store take the result while they live and hand it back when they
// close, store errors schedule one re-init, and the restore panel shows a pack's entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "engine/prefs/Preferences.h"
#include "frame/res/UnPackTemplates.h"
#include "menu/practice/PracticeMainPanel.h"
#include "services/ads/AdManager.h"
#include "services/ads/store/AdBlockItem.h"
#include "services/ads/store/AdBlockPanel.h"
#include "services/ads/store/IAPManager.h"
#include "services/ads/store/IapUIController.h"
#include "services/bridge/RaveltProxy.h"
#include "src/battle/BattleFixture.h"
#include "ui/UIManager.h"

namespace battletest {
namespace {

// Follows a purchase from the store's answer to what the player ends up with. A result enters
// through IAPManager::OnPurchasesUpdated and goes to whichever handler is current: the start-up
// one, UIManager::CheckGiftPack, or that of an open store screen. The effects are read back from
// shared state, namely the preferences, the Player instance and the trace, so a test that looks
// for new trace lines clears the trace first. Sending the same pack twice is the recurring check,
// because a grant must be paid and saved once.
const std::string kPack1(IAPManager::kPack1);
const std::string kPack2(IAPManager::kPack2);
const std::string kPack3(IAPManager::kPack3);

// Puts the ad manager and the store layer on top of the battle fixture. CheckGiftPack is installed
// last and is the handler in force while no store screen is open, so tests without a panel
// exercise it directly.
class GiftPackTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        RaveltProxy::Init();
        km::GameObject* global = km::GameObject::Create("Global");
        // The object holding AdManager is kept across scene loads, so that a test which changes
        // scene still has its ad manager. The Step after adding the component gives it a frame
        // before the store layer starts.
        km::SceneManager::KeepAcrossLoads(global);
        global->AddComponent<AdManager>();
        Step();
        IAPManager::Init();
        IAPManager::SetOnSkusQueryRespond(UIManager::CheckGiftPack);
    }
    static corvane::Player& Player() { return corvane::Player::instance(); }
    static km::Preferences& Prefs() { return km::Preferences::Instance(); }
    // The ids among `ids` the player owns.
    static std::vector<int32_t> Owned(const std::vector<int32_t>& ids) {
        // Keeps the order of the ids asked for, so comparing the result with a full list proves
        // that each one is owned, while an empty result proves that none is.
        std::vector<int32_t> out;
        for (const int32_t id : ids)
            if (Player().IsWeaponOwn(id)) out.push_back(id);
        return out;
    }
    // Matches any part of a trace line, so callers can give just the stable piece of a longer
    // line.
    bool Has(const std::string& text) const {
        return std::any_of(Trace().begin(), Trace().end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    // Runs one frame before handing the component out, so a test sees the screen after its first
    // update. Gives null when the path yields no object, which callers assert on before using the
    // screen.
    template <class T>
    T* OpenScreen(const char* path) {
        km::GameObject* obj = UnPackTemplates::Instantiate(path);
        if (!obj) return nullptr;
        Step();
        return obj->GetComponent<T>();
    }
};

TEST_F(GiftPackTest, APackOwnsItsWeaponsOnceAndTurnsForcedAdsOff) {
    Prefs().SetInt("CURR_MAX_LEVEL", 3);
    ASSERT_FALSE(UIManager::giftPack.at(2).empty());
    ClearTrace();
    IAPManager::OnPurchasesUpdated({kPack2});
    Step(2);
    // The left side filters the pack's own table entry, so equality pins two things at once: pack
    // 2 lists these six ids in this order, and the player owns each of them.
    EXPECT_EQ(Owned(UIManager::giftPack.at(2)), (std::vector<int32_t>{21, 34, 26, 29, 30, 39}));
    EXPECT_TRUE(Owned({33, 28}).empty()) << "pack 1 is not granted";
    EXPECT_EQ(Prefs().GetInt("REWARD_GIFT2", 0), 1);
    EXPECT_FALSE(Prefs().HasKey("REWARD_GIFT1"));
    EXPECT_EQ(Prefs().GetInt(AdManager::kNoForcedAdsKey, 0), 1);
    EXPECT_TRUE(Has("sdk hideBanner"));

    // A second delivery writes nothing more.
    Step();
    // Background work has to finish before the trace is cleared. Otherwise a save started by the
    // first delivery could be traced late and be taken for one made by the second.
    AsyncTask::Instance().WaitIdleForTests();
    ClearTrace();
    IAPManager::OnPurchasesUpdated({kPack2});
    Step();
    EXPECT_FALSE(Has("save player.bin"));
}

TEST_F(GiftPackTest, AnEmptyResultAndAnUnknownIdChangeNothing) {
    for (const std::vector<std::string>& skus :
         {std::vector<std::string>{}, std::vector<std::string>{"com.tarvo.kq2.weapon9"}}) {
        SCOPED_TRACE(skus.empty() ? "empty" : skus.front());
        IAPManager::OnPurchasesUpdated(skus);
        // Asks whether the key exists, not whether it is 0: a result that grants nothing must not
        // write the preferences at all.
        EXPECT_FALSE(Prefs().HasKey(AdManager::kNoForcedAdsKey));
        for (int n = 1; n <= 3; ++n)
            EXPECT_FALSE(Prefs().HasKey(UIManager::GiftKey(n)));
        EXPECT_TRUE(Owned(UIManager::giftPack.at(3)).empty());
    }
}

TEST_F(GiftPackTest, TheAdFreePanelHidesGrantedPacksAndGoesBackToTheCombatTab) {
    // Has to be set before the panel opens, since the test expects entry 1 to be hidden already
    // after the first frame.
    Prefs().SetInt("REWARD_GIFT1", 1);
    AdBlockPanel* panel = OpenScreen<AdBlockPanel>("UnPack/AdBlockPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->packCtrl_1.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(panel->packCtrl_2.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(panel->packCtrl_3.Get()->weaponList, UIManager::giftPack.at(3));
    // The entry's cells show the pack's weapons in order.
    std::vector<AdBlockItem*> cells;
    panel->packCtrl_2.Get()->GetGameObject()->GetComponentsInChildren(cells, true);
    ASSERT_EQ(cells.size(), 6u);
    // Cell 0 and cell 5 are the ends of pack 2's six weapons, 21 and 39, so a shifted or reversed
    // list would show here.
    EXPECT_EQ(cells[0]->weaponName.Get()->GetText(), Tables().GetWeaponByid(21)->name);
    EXPECT_EQ(cells[5]->weaponName.Get()->GetText(), Tables().GetWeaponByid(39)->name);

    ClearTrace();
    ASSERT_TRUE(panel->btn_Back.Get()->Press());
    Step(2);
    EXPECT_TRUE(Has("ui open UIBookMarkPanel(Clone)"));
    EXPECT_TRUE(Has("ui open GameRootNew(Clone)"));
    EXPECT_TRUE(Has("notify ready"));
    EXPECT_TRUE(Has("ui close AdBlockPanel(Clone)"));
}

// The panel pays an entry's coins for a pack granted now only; once it is gone the start-up
// handler grants again.
TEST_F(GiftPackTest, TheAdFreePanelPaysOnceAndHandsTheResultBackWhenGone) {
    AdBlockPanel* panel = OpenScreen<AdBlockPanel>("UnPack/AdBlockPanel");
    ASSERT_NE(panel, nullptr);
    AdblockCtrl* entry = panel->packCtrl_1.Get();
    ASSERT_GT(entry->rewardCoins, 0);
    const int coins = entry->rewardCoins;  // the entry goes with the panel below
    const int dollars = Player().dollars();
    IAPManager::OnPurchasesUpdated({kPack1});
    EXPECT_EQ(Owned({33, 28}), (std::vector<int32_t>{33, 28}));
    EXPECT_EQ(Prefs().GetInt("REWARD_GIFT1", 0), 1);
    EXPECT_EQ(Prefs().GetInt(AdManager::kNoForcedAdsKey, 0), 1);
    // The coins come on top of the weapons and preferences that the start-up handler also grants;
    // paying them is the panel's own addition.
    EXPECT_EQ(Player().dollars(), dollars + entry->rewardCoins);
    EXPECT_TRUE(entry->tipAni.Get()->IsPlaying(AdblockCtrl::kSuccessClip));
    IAPManager::OnPurchasesUpdated({kPack1});
    EXPECT_EQ(Player().dollars(), dollars + entry->rewardCoins) << "a re-delivery pays nothing";
    // 90 steps are 1.5 s, enough for the success clip to end and the entry to hide.
    Step(90);
    EXPECT_FALSE(entry->GetGameObject()->IsActiveSelf()) << "the entry hides after its clip";

    km::GameObject::Destroy(panel->GetGameObject());
    Step();
    // Sent after a step, so the destroyed panel is really gone. The start-up handler must now
    // grant pack 2 without paying: the dollars stay at the earlier total plus pack 1's coins,
    // which is why those were copied while the entry existed.
    IAPManager::OnPurchasesUpdated({kPack2});
    EXPECT_EQ(Prefs().GetInt("REWARD_GIFT2", 0), 1);
    EXPECT_TRUE(Player().IsWeaponOwn(21));
    EXPECT_EQ(Player().dollars(), dollars + coins);
}

TEST_F(GiftPackTest, ThePracticeStoreSetsThePurchaseFlagAndPaysOnce) {
    km::GameObject* hubObj = km::GameObject::Create("PracticeMain");
    PracticeMainPanel* hub = hubObj->AddComponent<PracticeMainPanel>();
    Step();
    IapUIController* store = hub->OnClickShopBtn();
    ASSERT_NE(store, nullptr);
    Step();
    IapUIItemController* button = store->packCtrl_3.Get();
    const int dollars = Player().dollars();
    // The same id twice within one result, unlike the two separate deliveries in the panel test.
    // The entry's coins must be added once, not twice.
    IAPManager::OnPurchasesUpdated({kPack3, kPack3});
    // This store records the purchase in the player's IapItem flag, one per pack, so buying pack 3
    // must leave the flag of pack 1 unset.
    EXPECT_TRUE(Player().IapItem(3));
    EXPECT_FALSE(Player().IapItem(1));
    EXPECT_EQ(Player().dollars(), dollars + button->rewardCoins);
    EXPECT_FALSE(button->btnPurchase.Get()->interactable);
    EXPECT_TRUE(button->getIt.Get()->IsActiveSelf());
    EXPECT_EQ(Prefs().GetInt(AdManager::kNoForcedAdsKey, 0), 1);
    Step(90);
    EXPECT_EQ(km::GameObject::Find("IapPanel(Clone)"), nullptr) << "the store closes after the clip";

    // Reopened, the bought pack's button hides itself.
    IapUIController* again = hub->OnClickShopBtn();
    ASSERT_NE(again, nullptr);
    Step();
    EXPECT_FALSE(again->packCtrl_3.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(again->packCtrl_1.Get()->GetGameObject()->IsActiveSelf());
}

TEST_F(GiftPackTest, StoreErrorsScheduleOneReinit) {
    int initErrors = 0;
    IAPManager::OnInitError() = [&] { ++initErrors; };
    ClearTrace();
    // The errors fall at 0, 1 and 2 s, and the loop ends at 3 s. Each one reaches the handler,
    // giving 3 calls, but they share a single timer. The 125 steps that follow end at about 5.1 s,
    // past the first error's 5 s; a timer restarted by the last error would still be pending then,
    // until 7 s.
    for (int i = 0; i < 3; ++i) {
        IAPManager::OnError(IAPManager::ERR_STARTUP, "no service");
        Step(60);
    }
    EXPECT_EQ(initErrors, 3);
    EXPECT_TRUE(IAPManager::ReinitPending());
    Step(60 * 2 + 5);
    EXPECT_FALSE(IAPManager::ReinitPending()) << "the one timer ended 5 s after the first error";
    EXPECT_TRUE(Has("error IAPManager OnError: -1 - no service"));

    // A purchase error and a cancel schedule none.
    IAPManager::OnError(IAPManager::ERR_PURCHASE, "x");
    IAPManager::OnError(IAPManager::ERR_USER_CANCEL, "y");
    EXPECT_FALSE(IAPManager::ReinitPending());
    // This code does schedule a re-init, which also shows that a new timer can start once the
    // earlier one has run out.
    IAPManager::OnError(IAPManager::ERR_ACKNOWLEDGED, "z");
    EXPECT_TRUE(IAPManager::ReinitPending());
}

TEST_F(GiftPackTest, TheRestorePanelShowsTheEntryOfAPack) {
    AdBlockPanel* panel = OpenScreen<AdBlockPanel>("UnPack/AdBlockPanel");
    ASSERT_NE(panel, nullptr);
    RestorePanelForIOS* restore = panel->restorePanel.Get();
    ASSERT_NE(restore, nullptr);
    panel->packCtrl_2.Get()->OnIOSClickPurchase(kPack2);
    Step();
    EXPECT_FALSE(restore->restoreItem_1.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(restore->restoreItem_2.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(restore->restoreItem_2.Get()->weaponList, UIManager::giftPack.at(2));
    EXPECT_TRUE(restore->mAni.Get()->IsPlaying(RestorePanelForIOS::kShowClip));

    bool ran = false;
    // The callback runs inside the call, with no step needed, and the entry is hidden in the same
    // call.
    restore->OnPurchaseSuccess(2, [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(restore->restoreItem_2.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(restore->point.Get()->GetTransform().GetLocalScale(), glm::vec3(0.0f, 1.0f, 1.0f));
    ran = false;
    // There is no entry for pack 4, so the callback must stay uncalled; a caller can't count on it
    // for a number outside the packs.
    restore->OnPurchaseSuccess(4, [&] { ran = true; });
    EXPECT_FALSE(ran);

    // The other store's result goes through the restore panel's entry, and pays once too.
    const int dollars = Player().dollars();
    // Opens the entry again, because the direct OnPurchaseSuccess above hid it. The dollars were
    // read after that call, so the one payment checked below has to come from these two answers:
    // the first grants and pays, the second finds the pack granted.
    panel->packCtrl_2.Get()->OnIOSClickPurchase(kPack2);
    panel->OnIOSSkusQueryRespond({kPack2});
    panel->OnIOSSkusQueryRespond({kPack2});
    EXPECT_EQ(Prefs().GetInt("REWARD_GIFT2", 0), 1);
    EXPECT_TRUE(Player().IsWeaponOwn(26));
    EXPECT_FALSE(restore->restoreItem_2.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(Player().dollars(), dollars + panel->packCtrl_2.Get()->rewardCoins);
}

}  // namespace
}  // namespace battletest
