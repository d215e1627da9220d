// The ad facade over the bridge provider and the local SDK: rewarded requests and their one
// answer each, the enables sent once, the "NO_FORCED_ADS" and banner gates, the listed devices,
// the editor, and the provider's event handlers run by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/prefs/Preferences.h"
#include "engine/time/Time.h"
#include "services/ads/AdPerception.h"
#include "services/ads/Blacklist.h"
#include "services/ads/RaveltAdsProvider.h"
#include "services/bridge/EventAgent.h"
#include "src/services/ads/AdFixture.h"

namespace adtest {
namespace {

using localsdk::AdKind;
using localsdk::Fill;

struct Answer {
    bool success;
    std::string type;
    int amount;
    double at;  // real time
};

class AdFacadeTest : public AdFixture {
protected:
    AdProvider::RewardCallback Record() {
        return [this](bool ok, const std::string& type, int amount) {
            answers_.push_back({ok, type, amount, km::Time::RealTime()});
        };
    }
    std::vector<Answer> answers_;
};

// Under nofill two requests 0.5 s apart each end in one failure, 2 s after their own start, on
// real time: a paused game (time scale 0) changes nothing.
TEST_F(AdFacadeTest, TwoWaitingRequestsEachGetOneFailureAfterTwoSecondsOfRealTime) {
    for (double scale : {1.0, 0.0}) {
        SCOPED_TRACE(scale);
        Fresh();
        localsdk::Settings s;
        s.fillRewarded = {Fill::NoFill};
        StartInitialised(s);
        ASSERT_TRUE(AdManager::IsInitialized());
        km::Time::SetTimeScale(scale);
        answers_.clear();
        const double t0 = km::Time::RealTime();
        AdManager::LoadAndShowRewardedAd(Record(), 5.0f);
        Step(30);
        AdManager::LoadAndShowRewardedAd(Record(), 5.0f);
        Step(300);
        ASSERT_EQ(answers_.size(), 2u);
        const double wants[] = {2.0, 2.5};
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_FALSE(answers_[i].success);
            EXPECT_EQ(answers_[i].type, "");
            EXPECT_EQ(answers_[i].amount, 0);
            EXPECT_NEAR(answers_[i].at - t0, wants[i], kDt + 1e-9) << i;
        }
        EXPECT_EQ(Count("sdk showRewardedAd"), 0);
        km::Time::SetTimeScale(1.0);
    }
}

// A shown rewarded ad is decided by its first result event; later ones reach nobody.
TEST_F(AdFacadeTest, AShownRewardedAdAnswersOnceByItsFirstResult) {
    struct Case {
        const char* label;
        Fill outcome;
        bool success;
        std::string type;
        int amount;
    };
    for (const Case& c : {Case{"earned, then dismissed", Fill::Fill, true, "coin", 1},
                          Case{"dismissed alone", Fill::CloseEarly, false, "", 0},
                          Case{"failed to show", Fill::FailShow, false, "", 0}}) {
        SCOPED_TRACE(c.label);
        Fresh();
        StartInitialised();
        ASSERT_TRUE(StepUntil([] { return AdManager::HasLoadedRewardedAd(); }));
        answers_.clear();
        AdManager::LoadAndShowRewardedAd(Record(), 5.0f);
        ASSERT_TRUE(StepUntil([this] { return Count("sdk showRewardedAd") == 1; }, 5));
        Step(5);
        EXPECT_TRUE(answers_.empty()) << "nothing before the ad ends";
        localsdk::LocalSdk::AnswerShow(AdKind::Rewarded, c.outcome);
        Step(10);
        ASSERT_EQ(answers_.size(), 1u);
        EXPECT_EQ(answers_[0].success, c.success);
        EXPECT_EQ(answers_[0].type, c.type);
        EXPECT_EQ(answers_[0].amount, c.amount);

        // A late earned-reward event changes nothing.
        EventAgent::TriggerRewardedAdEarnedReward("local", "rewarded", "coin", 1);
        Step(5);
        EXPECT_EQ(answers_.size(), 1u);
    }
}

// A second request while the first one's ad shows finds nothing ready and fails on its own; the
// showing ad still answers the first.
TEST_F(AdFacadeTest, ARequestTimingOutWhileAnAdShowsLeavesThatAdsAnswer) {
    StartInitialised();
    ASSERT_TRUE(StepUntil([] { return AdManager::HasLoadedRewardedAd(); }));
    std::vector<std::string> got;
    AdManager::LoadAndShowRewardedAd(
        [&got](bool ok, const std::string&, int) { got.push_back(ok ? "1+" : "1-"); }, 5.0f);
    ASSERT_TRUE(StepUntil([this] { return Count("sdk showRewardedAd") == 1; }, 5));
    AdManager::LoadAndShowRewardedAd(
        [&got](bool ok, const std::string&, int) { got.push_back(ok ? "2+" : "2-"); }, 5.0f);
    Step(130);
    EXPECT_EQ(got, (std::vector<std::string>{"2-"}));
    localsdk::LocalSdk::AnswerShow(AdKind::Rewarded, Fill::Fill);
    Step(10);
    EXPECT_EQ(got, (std::vector<std::string>{"2-", "1+"}));
}

TEST_F(AdFacadeTest, EachKindIsEnabledOnceAndLaterLoadsSendNothing) {
    StartInitialised();
    for (const char* call : {"sdk setBannerEnable", "sdk setMediumRectangleEnable",
                             "sdk setInterstitialAdEnable", "sdk setRewardedAdEnable"})
        EXPECT_EQ(Count(call), 1) << call;
    AdManager::LoadRewardedAd();
    AdManager::LoadInterstitialAd();
    AdManager::LoadAndShowRewardedAd(Record(), 5.0f);
    Step(200);
    EXPECT_EQ(Count("sdk setRewardedAdEnable"), 1);
    EXPECT_EQ(Count("sdk setInterstitialAdEnable"), 1);
}

// A bought gift pack turns the interstitial and the banner off, not rewarded ads; nothing is
// sent for the banner before a level end was seen. The enables were sent all the same.
TEST_F(AdFacadeTest, NoForcedAdsHidesInterstitialsAndTheBannerButKeepsRewardedAds) {
    AdManager::SetNoForcedAds(true);
    EXPECT_EQ(km::Preferences::Instance().GetInt(AdManager::kNoForcedAdsKey, 0), 1);
    StartInitialised();
    EXPECT_EQ(Count("sdk setInterstitialAdEnable"), 1);
    ASSERT_TRUE(
        StepUntil([] { return RaveltProxy::IsInterstitialAdReady() && AdManager::HasLoadedRewardedAd(); }));
    EXPECT_EQ(AdManager::interstitialAdState(), AdState::Nil);
    EXPECT_EQ(AdManager::bannerState(), AdState::Request);

    ClearTrace();
    AdManager::SetBannerVisible(true);
    EXPECT_TRUE(Lines("sdk").empty()) << "no level end seen: the banner is left alone";
    km::Preferences::Instance().SetInt(AdPerception::kCurrMaxLevelKey, 1);
    AdManager::SetBannerVisible(true);
    EXPECT_EQ(Lines("sdk"),
              (std::vector<std::string>{"f" + std::to_string(km::Time::FrameCount()) + " sdk hideBanner"}));

    AdManager::LoadAndShowRewardedAd(Record(), 5.0f);
    ASSERT_TRUE(StepUntil([this] { return Count("sdk showRewardedAd") == 1; }, 5));
    localsdk::LocalSdk::AnswerShow(AdKind::Rewarded, Fill::Fill);
    Step(10);
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_TRUE(answers_[0].success);

    AdManager::SetNoForcedAds(false);
    EXPECT_EQ(AdManager::interstitialAdState(), AdState::Loaded);
    ClearTrace();
    AdManager::SetBannerVisible(true);
    EXPECT_EQ(Count("sdk showBanner"), 1);
}

// A listed device, whatever the case of its code, asks for nothing and never reads initialised.
TEST_F(AdFacadeTest, AListedDeviceSubscribesNothingAndStaysUninitialised) {
    localsdk::Settings s;
    s.device = "fiji";
    Start(s);
    Step(200);
    EXPECT_EQ(Blacklist::DeviceCode(), "FIJI");
    ASSERT_NE(AdManager::adProvider(), nullptr);
    EXPECT_TRUE(AdManager::adProvider()->IsInBlackList());
    EXPECT_FALSE(AdManager::IsInitialized());
    EXPECT_FALSE(AdManager::HasLoadedRewardedAd());
    EXPECT_FALSE(EventAgent::onNetworkInitialized().HasSubscribers());
    EXPECT_EQ(Count("Enable"), 0);
    AdManager::LoadRewardedAd();
    AdManager::LoadInterstitialAd();
    EXPECT_EQ(Count("Enable"), 0);
}

TEST_F(AdFacadeTest, InTheEditorNoProviderIsBuilt) {
    km::Application::Settings().isEditor = true;
    Start();
    Step(100);
    EXPECT_NE(AdManager::instance(), nullptr);
    EXPECT_EQ(AdManager::adProvider(), nullptr);
    EXPECT_EQ(Count("Enable"), 0);
    km::Preferences::Instance().SetInt(AdPerception::kCurrMaxLevelKey, 1);
    AdManager::SetBannerVisible(true);
    EXPECT_EQ(Count("Banner"), 0);
}

// An interstitial's close action runs once, on its dismissal or on a failure to show; a second
// show replaces the first one's action.
TEST_F(AdFacadeTest, AnInterstitialRunsItsLatestCloseActionOnce) {
    StartInitialised();
    ASSERT_TRUE(StepUntil([] { return AdManager::interstitialAdState() == AdState::Loaded; }));
    std::vector<std::string> closed;
    AdManager::ShowInterstitialAd([&closed] { closed.push_back("first"); });
    AdManager::ShowInterstitialAd([&closed] { closed.push_back("second"); });
    Step(5);
    EXPECT_EQ(closed, (std::vector<std::string>{"second"}))
        << "the second show, the first one showing, failed and ran the latest action";
    localsdk::LocalSdk::AnswerShow(AdKind::Interstitial, Fill::Fill);
    Step(10);
    EXPECT_EQ(closed, (std::vector<std::string>{"second"})) << "the dismissal found no action";

    // Not ready: the SDK's failure to show closes it.
    AdManager::ShowInterstitialAd([&closed] { closed.push_back("unready"); });
    Step(5);
    EXPECT_EQ(closed.back(), "unready");
}

// Only the provider's own event handlers run by name; anything else is one log line.
TEST_F(AdFacadeTest, InvokeEventRunsOnlyTheProvidersEventHandlers) {
    StartInitialised();
    ASSERT_TRUE(StepUntil([] { return AdManager::HasLoadedRewardedAd(); }));
    AdManager::LoadAndShowRewardedAd(Record(), 5.0f);
    ASSERT_TRUE(StepUntil([this] { return Count("sdk showRewardedAd") == 1; }, 5));
    AdProvider* provider = AdManager::adProvider();
    ASSERT_NE(provider, nullptr);
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    for (const Case& c :
         {Case{"Subscribe", {}}, Case{"CloseInterstitial", {}}, Case{"~RaveltAdsProvider", {}},
          Case{"onRewardedAdEarnedReward", {"local", "rewarded", "coin"}},
          Case{"onRewardedAdEarnedReward", {"local", "rewarded", "coin", "x1"}}}) {
        ClearLog();
        EXPECT_FALSE(provider->InvokeEvent(c.name, c.args)) << c.name;
        EXPECT_EQ(LogLines().size(), 1u) << c.name;
    }
    EXPECT_TRUE(answers_.empty());
    EXPECT_TRUE(provider->InvokeEvent("onRewardedAdEarnedReward", {"local", "rewarded", "gem", "3"}));
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_TRUE(answers_[0].success);
    EXPECT_EQ(answers_[0].type, "gem");
    EXPECT_EQ(answers_[0].amount, 3);
}

}  // namespace
}  // namespace adtest
