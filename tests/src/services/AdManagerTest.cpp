// The ad facade: rewarded requests (one pending at a time, answered once, dropped when
// cancelled or replaced) and the interstitial's show and close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ads/AdManager.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

class AdManagerTest : public EngineTest {};

TEST_F(AdManagerTest, OnlyThePendingRequestsFirstAnswerArrives) {
    std::vector<std::string> got;
    auto callback = [&got](const char* name) {
        return [&got, name](bool ok, const std::string&, int) {
            got.push_back(std::string(name) + (ok ? "+" : "-"));
        };
    };

    EXPECT_FALSE(AdManager::IsInitialized()) << "no provider in this build";
    AdManager::LoadAndShowRewardedAd(callback("waits"), 5.0f);
    EXPECT_TRUE(AdManager::IsRewardedAdPending());
    AdManager::CancelRewardedAdLoadAndPlay();
    EXPECT_FALSE(AdManager::IsRewardedAdPending());

    std::vector<AdManager::Answer> answers;
    AdManager::SetRewardedProvider([&answers](AdManager::Answer a) { answers.push_back(std::move(a)); });
    EXPECT_TRUE(AdManager::IsInitialized());
    AdManager::LoadAndShowRewardedAd(callback("first"), 5.0f);
    AdManager::LoadAndShowRewardedAd(callback("second"), 5.0f);  // replaces the first
    ASSERT_EQ(answers.size(), 2u);
    answers[0](true, "", 0);
    answers[1](false, "", 0);
    answers[1](true, "", 0);
    EXPECT_EQ(got, (std::vector<std::string>{"second-"}))
        << "the replaced request and a second answer reach nobody";

    AdManager::LoadAndShowRewardedAd(callback("third"), 5.0f);
    AdManager::CancelRewardedAdLoadAndPlay();
    answers[2](true, "", 0);
    EXPECT_EQ(got.size(), 1u) << "a cancelled request's answer reaches nobody";
    EXPECT_EQ(AdManager::RewardedRequests(), 4);
    EXPECT_EQ(AdManager::RewardedCancels(), 2);
}

// Without an advert SDK the interstitial stays Nil and a show fails at once (its close runs);
// a Loaded one shows and its close runs once, when it is dismissed.
TEST_F(AdManagerTest, AnInterstitialClosesOnceWhenDismissedOrAtOnceWhenItCannotShow) {
    int closes = 0;
    EXPECT_EQ(AdManager::interstitialAdState(), AdManager::AdState::Nil);
    AdManager::ShowInterstitialAd([&closes] { ++closes; });
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(AdManager::InterstitialShows(), 0);
    EXPECT_FALSE(AdManager::CloseInterstitialAd());

    AdManager::SetInterstitialAdState(AdManager::AdState::Loaded);
    AdManager::ShowInterstitialAd([&closes] { ++closes; });
    EXPECT_EQ(AdManager::InterstitialShows(), 1);
    EXPECT_EQ(closes, 1) << "showing";
    EXPECT_NE(AdManager::interstitialAdState(), AdManager::AdState::Loaded);
    EXPECT_TRUE(AdManager::CloseInterstitialAd());
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(AdManager::CloseInterstitialAd());
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(AdManager::interstitialAdState(), AdManager::AdState::Nil) << "the next one is not loaded yet";
}

}  // namespace
}  // namespace km::test

namespace km::test {
namespace {

TEST_F(AdManagerTest, ARewardedAdReadsLoadedOnlyWhileAProviderHasOne) {
    AdManager::SetRewardedAdLoaded(true);
    EXPECT_FALSE(AdManager::HasLoadedRewardedAd()) << "no provider, no ad";
    AdManager::SetRewardedProvider([](AdManager::Answer) {});
    EXPECT_TRUE(AdManager::HasLoadedRewardedAd());
    AdManager::SetRewardedAdLoaded(false);
    EXPECT_FALSE(AdManager::HasLoadedRewardedAd());
}

}  // namespace
}  // namespace km::test
