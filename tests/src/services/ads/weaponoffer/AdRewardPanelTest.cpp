// The watch-ads-for-a-weapon panel over the built content and tables, the ad facade on the local
// SDK and a wall clock that stands still: views counted towards the weapon being earned, the
// weapon owned at its views, the dollars, the cool-down across openings, the gap between views,
// the locked pages and the way back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/SharedPrefs.h"
#include "engine/prefs/Preferences.h"
#include "engine/time/Time.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/Global.h"
#include "services/ads/AdManager.h"
#include "services/ads/weaponoffer/AdRewardPanel.h"
#include "services/ads/weaponoffer/AdRewardPanelGainWeapon.h"
#include "services/bridge/RaveltProxy.h"
#include "src/battle/BattleFixture.h"
#include "ui/UIManager.h"
#include "ui/list/ScrollView3DUtil.h"

namespace battletest {
namespace {

// Plays the weapon offer from opening the panel to the reward. A test sets the stored view count,
// opens the panel, watches ads through the local SDK, and then reads the outcome from the
// preferences, the player, the panel's widgets and the trace. Two clocks matter: the wall clock,
// which moves only through SetClock and dates the long cool-down, and game time, which Step
// advances for the ads, the gap and the ticking countdown. StartAds has to come before Open and
// Watch, since the ad facade must be initialised by then.
constexpr double kStart = km::FixedWallClock::kDefaultStart;

// Each test begins at the same wall time with maximum level 4, but without ads: a test calls
// StartAds itself, so that it can choose how the SDK fills its requests.
class AdRewardPanelTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        SetClock(kStart);
        SetMaxLevel(4);
    }
    // Saves still in progress are waited for before the base fixture tears down what they may be
    // using. The check on DCore covers a set-up that ended before the core existed.
    void TearDown() override {
        if (QelCore::Core::DCore)
            QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>()->WaitSavesForTests();
        BattleTest::TearDown();
    }
    // Replaces the whole clock with one that stands still at the given time, so hours can pass
    // between two openings without stepping any frames.
    static void SetClock(double utc) {
        km::Time::SetWallClock(std::make_unique<km::FixedWallClock>(utc, 0, false));
    }
    // Reaches the level through the game's own records: a play entry is created at that level,
    // given a win, and passed through changeParam. The proxy comes from DCore, so the core has to
    // exist first.
    static void SetMaxLevel(int level) {
        (void)Qel::Data::SharedPrefs::SharedSecret();
        auto* proxy = QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
        proxy->create(1, 100, 100, 100, level, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
        Qel::Data::PlayerShootParam won;
        won.winLose = WinOrLose::Win;
        proxy->shootParam(won);
        proxy->changeParam(GameType::TargetPractice);
        Step(1);
    }
    // The ad facade and the UI manager on a kept object, over an SDK with this fill.
    void StartAds(localsdk::Fill fill = localsdk::Fill::Fill) {
        // The SDK is installed with its settings before the bridge and AdManager start, so the
        // chosen fill already applies when they initialise.
        localsdk::Settings settings;
        settings.fillRewarded = {fill};
        localsdk::LocalSdk::Install(settings);
        RaveltProxy::Init();
        km::GameObject* global = km::GameObject::Create("Global");
        km::SceneManager::KeepAcrossLoads(global);
        global->AddComponent<AdManager>();
        global->AddComponent<UIManager>();
        // Initialisation takes some frames. The wait is bounded at 120 steps, or 2 s, so a failure
        // ends in the assertion below instead of a hang.
        for (int i = 0; i < 120 && !AdManager::IsInitialized(); ++i)
            Step();
        ASSERT_TRUE(AdManager::IsInitialized());
    }
    AdRewardPanel* Open(int32_t weapon = -1) {
        km::GameObject* obj = UnPackTemplates::Instantiate("UnPack/AdRewardPanel");
        if (!obj) return nullptr;
        AdRewardPanel* panel = obj->GetComponent<AdRewardPanel>();
        // OnShow runs before the first frame, so the panel already has its weapon when it updates.
        // The default -1 names no weapon, and the panel then opens on the one being earned.
        panel->OnShow(weapon);
        Step();
        return panel;
    }
    // Presses the ad button and steps until the attempt is over.
    static void Watch(AdRewardPanel* panel) {
        // Calls the handler directly instead of pressing the button, so it also works on a page
        // where the button is not interactable. The loading node marks a running attempt: it must
        // appear at once and be gone within 480 steps, or 8 s.
        panel->OnPlayAd();
        ASSERT_TRUE(panel->btnLoading.Get()->GetGameObject()->IsActiveSelf());
        for (int i = 0; i < 60 * 8 && panel->btnLoading.Get()->GetGameObject()->IsActiveSelf(); ++i)
            Step();
        ASSERT_FALSE(panel->btnLoading.Get()->GetGameObject()->IsActiveSelf());
    }
    // The default -99 is a value the panel doesn't store, which tells a key that was never written
    // from one reset to 0.
    static int Pref(const char* key) { return km::Preferences::Instance().GetInt(key, -99); }
    static std::string TextOf(const km::Handle<km::Text>& t) { return std::string(t.Get()->GetText()); }
    static bool Shown(const km::Handle<km::GameObject>& o) { return o.Get()->IsActiveSelf(); }
    bool Has(const std::string& text) const {
        return std::any_of(Trace().begin(), Trace().end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
};

TEST_F(AdRewardPanelTest, TheLastViewOwnsTheWeaponPaysAndStartsTheCoolDown) {
    StartAds();
    // Four of the five views are already counted, so a single Watch completes the weapon. It is
    // stored before Open because the panel reads its progress when it opens.
    km::Preferences::Instance().SetInt(Global::adRewardCount, 4);
    corvane::Player& player = corvane::Player::instance();
    const int dollars = player.dollars();
    AdRewardPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->curWeaponId, 94);
    EXPECT_EQ(TextOf(panel->progressText), "4/5");
    ClearTrace();

    Watch(panel);
    EXPECT_TRUE(player.IsWeaponOwn(94));
    // The fifth view doesn't leave 5 behind: the count and the weapon both return to 0 for the
    // next offer, and the wall time is stored as the start of the cool-down.
    EXPECT_EQ(Pref(Global::adRewardCount), 0);
    EXPECT_EQ(Pref(Global::adRewardWeapon), 0);
    EXPECT_EQ(Pref(Global::adRewardTime), static_cast<int>(kStart));
    EXPECT_TRUE(Shown(panel->btnCountDown));
    EXPECT_FALSE(panel->btnAd.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(TextOf(panel->countDownText), "12:00:00");
    EXPECT_EQ(player.dollars(), dollars + 500);
    EXPECT_EQ(TextOf(panel->dollarText), Global::CurrencyScaleConversion(dollars + 500));
    EXPECT_TRUE(panel->gainWeapon.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(Shown(panel->Scrol3DContainer)) << "the gain screen hides the carousel";
    EXPECT_EQ(panel->RewardList, std::vector<int32_t>{70}) << "the next weapon is on the carousel";
    // CURR is the count before this view, hence 4 of 5 on the view that completes the weapon.
    EXPECT_TRUE(Has("analytics EVT_AD_2_WEAPON WEAPONID=94 CURR=4 TOTAL=5"));
    EXPECT_TRUE(Has("analytics EVT_WEAPON_PURCHASE"));
    EXPECT_TRUE(Has("analytics EVT_REWARDEDAD_SUCCESS"));
    EXPECT_TRUE(Has("AD_2_WEAPON"));
    EXPECT_FALSE(UIManager::IsAdRewardCd) << "no gap while the cool-down runs";

    // The gain screen's button closes it and brings the carousel back.
    ASSERT_TRUE(panel->btn_close.Get()->Press());
    EXPECT_FALSE(panel->gainWeapon.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(Shown(panel->Scrol3DContainer));

    // Reopened six hours later, the cool-down goes on from what is left.
    panel->OnClickBack();
    Step();
    // A reopened panel works out the rest from the stored start: 12 h less the 6 h the clock was
    // moved leaves 06:00:00.
    SetClock(kStart + 6 * 3600);
    AdRewardPanel* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(TextOf(again->countDownText), "06:00:00");
    // 61 steps are just over one second, so exactly one second comes off. The wall clock still
    // stands, so an open panel counts down by game time.
    Step(61);
    EXPECT_EQ(TextOf(again->countDownText), "05:59:59");
}

TEST_F(AdRewardPanelTest, TheGapCoversTheAdButtonBetweenTwoViews) {
    StartAds();
    AdRewardPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(Shown(panel->btnAdCd));
    Watch(panel);
    EXPECT_EQ(Pref(Global::adRewardCount), 1);
    EXPECT_EQ(TextOf(panel->progressText), "1/5");
    EXPECT_TRUE(Shown(panel->btnAdCd));
    EXPECT_TRUE(UIManager::IsAdRewardCd);
    // 90 steps are 1.5 s, and the text then still starts with 03. With the 300 steps below, 6.5 s
    // have passed since the view and the gap must be over.
    Step(90);
    EXPECT_TRUE(Shown(panel->btnAdCd)) << "1.5 s later the gap still runs";
    EXPECT_EQ(TextOf(panel->adCdText).substr(0, 3), "03:");
    Step(5 * 60);
    EXPECT_FALSE(Shown(panel->btnAdCd));
    EXPECT_FALSE(UIManager::IsAdRewardCd);

    // Reopened inside a new gap, the gap button shows at once.
    Watch(panel);
    EXPECT_EQ(Pref(Global::adRewardCount), 2);
    // Only half a second into the gap, so it is still running when the panel closes. The new panel
    // has to pick it up from state kept outside the old one.
    Step(30);
    panel->OnClickBack();
    Step();
    AdRewardPanel* again = Open();
    EXPECT_TRUE(Shown(again->btnAdCd));
}

TEST_F(AdRewardPanelTest, AFailedViewCountsAndPaysNothing) {
    StartAds(localsdk::Fill::NoFill);
    const int dollars = corvane::Player::instance().dollars();
    AdRewardPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    Watch(panel);
    // Still unset, not 0: a view without a fill must not touch the stored count.
    EXPECT_EQ(Pref(Global::adRewardCount), -99);
    EXPECT_EQ(corvane::Player::instance().dollars(), dollars);
    EXPECT_FALSE(Shown(panel->btnAdCd));
    ASSERT_NE(panel->NoEnoughCoin.Get(), nullptr);
    km::Transform* tips = panel->NoEnoughCoin.Get()->GetTransform().Find("Bg/Tips");
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->GetGameObject()->GetComponent<km::Text>()->GetText(), "PLEASE TRY AGAIN LATER");
    EXPECT_TRUE(Has("analytics EVT_REWARDEDAD_FAIL") || Has("analytics EVT_REWARDEDAD"));
}

// Views count for the weapon being earned: a page that shows another weapon shows the lock, no
// views and no usable ad button, and a view watched there still grants the weapon being earned.
TEST_F(AdRewardPanelTest, AnotherPageShowsTheLockAndTheEarnedWeaponIsGranted) {
    StartAds();
    km::Preferences::Instance().SetInt(Global::adRewardCount, 4);
    AdRewardPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(Shown(panel->btnLock));
    EXPECT_FALSE(panel->btnLeft.Get()->interactable);
    EXPECT_TRUE(panel->btnRight.Get()->interactable);
    ASSERT_TRUE(panel->btnRight.Get()->Press());
    // Gives the carousel time to settle on the second page before its weapon is read.
    Step(20);
    EXPECT_EQ(panel->curWeaponId, 70);
    EXPECT_TRUE(Shown(panel->btnLock));
    // Shows 0/5 although 4 views are stored, because those belong to weapon 94 and this page shows
    // 70.
    EXPECT_EQ(TextOf(panel->progressText), "0/5");
    EXPECT_FALSE(panel->btnAd.Get()->interactable);
    EXPECT_FALSE(panel->btnRight.Get()->interactable);

    // The button is disabled here, but Watch bypasses it. The view takes the stored 4 to 5 and so
    // completes 94, leaving the weapon on the visible page unowned.
    Watch(panel);
    corvane::Player& player = corvane::Player::instance();
    EXPECT_TRUE(player.IsWeaponOwn(94));
    EXPECT_FALSE(player.IsWeaponOwn(70));
    EXPECT_EQ(Pref(Global::adRewardCount), 0);
}

TEST_F(AdRewardPanelTest, WithBothWeaponsOwnedThePanelShowsTheFirstLockedAndFull) {
    StartAds();
    corvane::Player::instance().SetWeaponOwn(94);
    corvane::Player::instance().SetWeaponOwn(70);
    AdRewardPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsFunComplete);
    // With nothing left to earn the list is not empty: it falls back to the first weapon, so the
    // carousel still has a page to show.
    EXPECT_EQ(panel->RewardList, std::vector<int32_t>{94});
    EXPECT_TRUE(Shown(panel->btnLock));
    EXPECT_EQ(TextOf(panel->progressText), "5/5");
    EXPECT_FALSE(panel->btnAd.Get()->interactable);
}

TEST_F(AdRewardPanelTest, AWeaponOutsideTheListOpensTheFirstPageAndAnUnknownGradeLogs) {
    StartAds();
    // Changes the loaded table entry itself, and before opening, so the panel meets the unknown
    // grade while building its page. It must log the error and still show the weapon.
    Tables().GetWeaponByid(94)->grade = 7;
    AdRewardPanel* panel = Open(23);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ScrollViewUtil.Get()->CurIndex, 0);
    EXPECT_EQ(panel->curWeaponId, 94);
    EXPECT_TRUE(Has("error >>>>>>>>没有这个等级枪"));
    // Weapon 70 is second in the list, so asking for it opens page 1, whereas 23 is not listed and
    // fell back to page 0.
    AdRewardPanel* second = Open(70);
    EXPECT_EQ(second->ScrollViewUtil.Get()->CurIndex, 1);
    EXPECT_EQ(second->curWeaponId, 70);
}

TEST_F(AdRewardPanelTest, BackOverAFieldSceneOnlyCloses) {
    StartAds();
    AdRewardPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    km::GameObject* carousel = panel->Scrol3DContainer.Get();
    ASSERT_NE(carousel, nullptr);
    ClearTrace();
    ASSERT_TRUE(panel->btnBack.Get()->Press());
    Step();
    EXPECT_EQ(km::GameObject::Find("AdRewardPanel(Clone)"), nullptr);
    EXPECT_EQ(km::GameObject::Find("ItemDisplayedContent(Clone)"), nullptr);
    // This callback is static and would outlive the panel, so going back must leave it empty.
    EXPECT_FALSE(UIManager::onAdRewardToComplete);
    // Over a field scene there is no menu to return to: neither the root screen may open nor the
    // ready notice be sent.
    EXPECT_FALSE(Has("ui open GameRootNew(Clone)"));
    EXPECT_FALSE(Has("notify ready"));
}

}  // namespace
}  // namespace battletest
