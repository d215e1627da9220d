// The practice hub's ad gates: the level thresholds, the two daily allowances with their reset
// on a new day, and the purchase flags.
#include <gtest/gtest.h>

#include <string>

#include "data/player/DateText.h"
#include "data/player/Player.h"
#include "services/ads/CSAdManager.h"
#include "src/ui/UiStateFixture.h"

namespace uitest {
namespace {

// Sets the best practice level and the day's stored date and counts on the player, then asks the
// ad manager singleton which gates are open. The gates read the player again on each call, so one
// reference to the manager gives new answers as soon as the data changes. A gate call can also
// write: the daily counts are checked after it.
class CSAdManagerTest : public UiStateTest {
protected:
    void Practice(int level) {
        SetMaxLevel(1);
        QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>()->maxLevelPractice(level);
    }
};

TEST_F(CSAdManagerTest, BestPracticeLevelTwoClosesEveryGate) {
    Practice(2);
    corvane::Player::instance().SetTodayTime("");
    CSAdManager& ads = CSAdManager::Instance();
    EXPECT_EQ(ads.MaxLevel(), 2);
    EXPECT_FALSE(ads.CanPlayAllAD());
    EXPECT_FALSE(ads.CanPlayLevelUpAD());
    EXPECT_FALSE(ads.CanPlayDailyGoldAD());
    EXPECT_FALSE(ads.CanShowShop());
    EXPECT_FALSE(ads.CanPlayTodayGoldAD());
    EXPECT_FALSE(ads.CanPlayUpgradeAD());
    EXPECT_EQ(ads.GetDailyGold(100), 0);

    Practice(5);
    EXPECT_TRUE(ads.CanPlayAllAD());
    EXPECT_TRUE(ads.CanShowShop());
    EXPECT_TRUE(ads.CanPlayLevelUpAD());
}

TEST_F(CSAdManagerTest, DailyAllowancesCountPerDayAndResetOnANewOne) {
    // Level 3 is one above the level that closes the gates, so here only the daily allowances
    // decide.
    Practice(3);
    corvane::Player& player = corvane::Player::instance();
    CSAdManager& ads = CSAdManager::Instance();
    struct Case {
        const char* label;
        bool today;
        int gold, upgrade;  // stored counts
        bool goldOk, upgradeOk;
        int goldAfter, upgradeAfter;
    };
    // The limits are 5 gold ads and 10 upgrade ads: 4 and 9 still pass, 5 and 10 do not. With an
    // older date the same 5 and 10 pass again.
    for (const Case& c : {Case{"same day, below", true, 4, 9, true, true, 4, 9},
                          Case{"same day, spent", true, 5, 10, false, false, 5, 10},
                          Case{"another day", false, 5, 10, true, true, 0, 0}}) {
        SCOPED_TRACE(c.label);
        player.SetTodayTime(c.today ? corvane::DateText::Today() : "2000-01-01");
        player.SetTodayCount(c.gold);
        player.SetTodayUpgradeAdCount(c.upgrade);
        EXPECT_EQ(ads.IsToday(), c.today);
        EXPECT_EQ(ads.CanPlayTodayGoldAD(), c.goldOk);
        EXPECT_EQ(ads.CanPlayUpgradeAD(), c.upgradeOk);
        // Read after the gate calls, because on another day it is those calls that put the stored
        // counts back to 0.
        EXPECT_EQ(player.TodayCount(), c.goldAfter);
        EXPECT_EQ(player.TodayUpgradeAdCount(), c.upgradeAfter);
    }
    player.SetTodayTime("");
    EXPECT_TRUE(ads.IsToday()) << "nothing stored counts as today";
}

TEST_F(CSAdManagerTest, PurchasesAreOverOnlyWithAllThreeFlags) {
    corvane::Player& player = corvane::Player::instance();
    CSAdManager& ads = CSAdManager::Instance();
    for (int i = 1; i <= 3; ++i) {
        // Tested before each flag is set, so none, one and two flags are all seen to be too few.
        EXPECT_FALSE(ads.IsIapOver()) << i;
        player.SetIapItem(i, true);
    }
    EXPECT_TRUE(ads.IsIapOver());
}

}  // namespace
}  // namespace uitest
