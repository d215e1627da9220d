// The rewarded-ad flow every screen shares (RewardedAdButton), over the bridge provider and the
// local SDK: each screen's configuration against a filled ad, no fill, an ad closed early and no
// ad network; and the time-out of an attempt whose ad is already showing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/Messenger.h"
#include "engine/res/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "src/services/ads/AdFixture.h"
#include "ui/RewardedAdButton.h"
#include "ui/UIManager.h"
#include "ui/tips/UITips.h"

namespace adtest {
namespace {

using localsdk::Fill;
using Report = RewardedAdButton::Report;
using Tip = RewardedAdButton::Tip;
using T = RewardedAdType;

// One screen's configuration of the flow.
struct Row {
    const char* screen;
    bool needsInit;
    float timeout;  // T; 0: no timer
    float arg;      // A
    const char* tag;
    RewardedAdType type;
    Report report;
    Tip tip;
    bool direct = false;
};

constexpr float kNo = RewardedAdButton::kNoTimer;

const Row kRows[] = {
    {"SlotMachineView.PlayRewardAd", false, 3, 3, "WEAPON", T::SLOT_MACHINE, Report::EveryResult, Tip::Own},
    {"StrengthGainPanel.OnClickPLay", false, 5, 5, "HP", T::HP, Report::EveryResult, Tip::TipsOfNoAd},
    {"OpenGoldBoxCtrl.OnClickDouble", false, 3, 3, "DOUBLE", T::UnlimitFirePower, Report::EveryResult,
     Tip::TipsOfNoAd},
    {"PraBattleResultPanel.OnClickAd", true, 5, 15, "", T::CS_DOUBLE_GOLD, Report::Success, Tip::SharedTips},
    {"ReliveAdController.PlayMotivationalAds", true, 5, 5, "", T::CS_RELIVE, Report::Success,
     Tip::SharedTips},
    {"ResurrectionPanel.PlayMotivationalAds", false, 5, 5, "FAILURE", T::REVIVE, Report::EveryResult,
     Tip::TipsOfNoAd},
    {"BackpackItemUI.OnClickRandomAd", false, 5, 5, "ENTER", T::BAG, Report::EveryResult, Tip::None},
    {"CountdownSettlement.ReceiveDoubleCurrency", false, 3, 3, "DOUBLE", T::CHAPTER_CD_PARACHUTE,
     Report::EveryResult, Tip::Own},
    {"DailyGoldAdController.PlayAds", true, 5, 5, "", T::HP, Report::None, Tip::SharedTips},
    {"EnterView.OnClickAd", false, 5, 5, "", T::Roller, Report::EveryResult, Tip::Own},
    {"EnterViewPanel.OnClickAd", false, 5, 5, "", T::Roller, Report::Request, Tip::Own},
    {"EnterViewPanelBak.OnClickAd", false, 5, 5, "", T::Roller, Report::EveryResult, Tip::Own},
    {"WeaponAttributeItem.OnClickAd", true, 5, 5, "", T::CS_LEVELUP, Report::Success, Tip::SharedTips},
    {"WeaponShopPanel.PlayRewardAd", false, 3, 3, "WEAPON", T::STORE, Report::EveryResult, Tip::Own},
    {"DungonOwnWeaponItemCtrl.OnPressBtn", false, 3, 3, "", T::HP, Report::None, Tip::Alert},
    {"RewardBoxViwe.PlayRewardAd", false, 3, 3, "WEAPON", T::REWARD_BOX, Report::EveryResult, Tip::Own},
    {"RewardInfoContrl.OnClickAD", true, kNo, 3, "", T::IN_BATTLE, Report::EveryResult, Tip::None},
    {"DungonBulletsPanel.OnClickBtn", false, 3, 3, "", T::HP, Report::None, Tip::Alert},
    {"AdRewardPanel.OnPlayAd", false, 3, 3, "WEAPON", T::AD_2_WEAPON, Report::EveryResult, Tip::Own},
    {"AdWeaponView.OnClickAd", false, 5, 3, "", T::Roller, Report::EveryResult, Tip::Own},
    {"AdArrow.OnClickWatch", false, 5, 3, "", T::HP, Report::None, Tip::Own, true},
};

enum class Road { Fill, NoFill, CloseEarly, NoNetwork };

struct RoadCase {
    const char* name;
    Road road;
};
const RoadCase kRoads[] = {{"fill", Road::Fill},
                           {"nofill", Road::NoFill},
                           {"close-early", Road::CloseEarly},
                           {"no network", Road::NoNetwork}};

// A test screen: a button with its Play face and spinner, and every kind of no-ad tip watched.
class RewardedFlowTest : public AdFixture {
protected:
    RewardedFlowTest() { byHand_ = false; }

    void Open(const Row& row, localsdk::Settings s) {
        km::Paths::SetInstall(KM_INSTALLDATA_DIR);
        km::Resources::ClearCache();
        km::Layers::Load(std::string(KM_SOURCE_DIR) + "/content/layers.json");
        if (s.init)
            StartInitialised(s);
        else
            Start(s);
        km::GameObject* screen = km::GameObject::Create("Screen");
        button_ = screen->AddComponent<km::Button>();
        face_ = km::GameObject::Create("play");
        spinner_ = km::GameObject::Create("loading");
        face_->GetTransform().SetParent(&screen->GetTransform(), false);
        spinner_->GetTransform().SetParent(&screen->GetTransform(), false);
        spinner_->SetActive(false);
        km::GameObject* toast = km::GameObject::Create("UITips");
        UITips* tips = toast->AddComponent<UITips>();
        tipWords_ = toast->AddComponent<km::Text>();
        tips->tipWords = tipWords_->GetHandleAs<km::Text>();
        UIManager::uiTips = tips->GetHandleAs<UITips>();
        noAdEvents_ = 0;
        ownTips_ = 0;
        grants_ = 0;
        listener_ = km::Messenger::AddListener<>("TIPS_OF_NOAD", [this] { ++noAdEvents_; });

        ad_ = RewardedAdButton();
        ad_.owner = button_->GetHandleAs<km::Component>();
        ad_.button = button_->GetHandleAs<km::Button>();
        ad_.playFace = face_->GetHandle();
        ad_.spinner = spinner_->GetHandle();
        ad_.needsInit = row.needsInit;
        ad_.timeout = row.timeout;
        ad_.adTimeout = row.arg;
        ad_.tag = row.tag;
        ad_.type = row.type;
        ad_.report = row.report;
        ad_.tip = row.tip;
        ad_.direct = row.direct;
        ad_.ownTip = [this] { ++ownTips_; };
        ad_.onGranted = [this] { ++grants_; };
        ClearTrace();
    }

    // How many no-ad tips of each kind showed.
    int Tips() const {
        const bool shared = tipWords_->GetText() == RewardedAdButton::kNoAdText;
        return noAdEvents_ + ownTips_ + (shared ? 1 : 0) + Count("ui open AlertTips(Clone)");
    }
    int Reports() const { return Count("analytics EVT_REWARDEDAD_SUCCESS"); }
    bool Loading() const { return spinner_->IsActiveSelf(); }

    RewardedAdButton ad_;
    km::Button* button_ = nullptr;
    km::GameObject* face_ = nullptr;
    km::GameObject* spinner_ = nullptr;
    km::Text* tipWords_ = nullptr;
    km::ListenerHandle listener_;
    int noAdEvents_ = 0;
    int ownTips_ = 0;
    int grants_ = 0;
};

TEST_F(RewardedFlowTest, EveryScreenEndsEachAttemptOnceByItsRow) {
    for (const Row& row : kRows)
        for (const RoadCase& rc : kRoads) {
            SCOPED_TRACE(std::string(row.screen) + " / " + rc.name);
            Fresh();
            localsdk::Settings s;
            if (rc.road == Road::NoFill) s.fillRewarded = {Fill::NoFill};
            if (rc.road == Road::CloseEarly) s.fillRewarded = {Fill::CloseEarly};
            if (rc.road == Road::NoNetwork) s.init = false;
            Open(row, s);
            const bool network = rc.road != Road::NoNetwork;
            const int requestsBefore = AdManager::RewardedRequests();

            const bool started = ad_.Press();
            const bool ignored = row.needsInit && !network;
            ASSERT_EQ(started, !ignored);
            EXPECT_EQ(Loading(), !ignored);
            EXPECT_EQ(button_->interactable, ignored);
            EXPECT_EQ(face_->IsActiveSelf(), ignored);
            // A second press while the attempt runs asks for nothing more.
            EXPECT_FALSE(ad_.Press());
            const int requests = AdManager::RewardedRequests() - requestsBefore;
            EXPECT_EQ(requests, network && !ignored && !row.direct ? 1 : 0);
            const bool reportsAtPress = row.report == Report::Request && !ignored;
            EXPECT_EQ(Reports(), reportsAtPress ? 1 : 0);

            // Steps until the attempt ends (or well past its time-out), timing the end in game time.
            const double t0 = km::Time::RealTime();
            const double g0 = km::Time::GameTime();
            double endedReal = -1.0;
            double endedGame = -1.0;
            for (int i = 0; i < 60 * 9; ++i) {
                Step(1);
                if (endedReal < 0.0 && !Loading()) {
                    endedReal = km::Time::RealTime() - t0;
                    endedGame = km::Time::GameTime() - g0;
                    // The moment of the analytics line: the result's frame.
                    const int atEnd = Reports();
                    Step(1);
                    EXPECT_EQ(Reports(), atEnd);
                }
            }

            if (ignored || (!network && row.timeout <= 0.0f)) {
                // Nothing ends an attempt that never started, or one without a timer nor a network.
                EXPECT_EQ(Tips(), 0);
                EXPECT_EQ(grants_, 0);
                EXPECT_EQ(Reports(), reportsAtPress ? 1 : 0);
                EXPECT_EQ(Loading(), !ignored);
                continue;
            }
            ASSERT_GE(endedReal, 0.0) << "the attempt never ended";
            EXPECT_FALSE(Loading());
            EXPECT_TRUE(face_->IsActiveSelf());
            EXPECT_TRUE(button_->interactable);
            const bool success = rc.road == Road::Fill;
            EXPECT_EQ(grants_, success ? 1 : 0);
            const bool tipShown = !success && row.tip != Tip::None;
            EXPECT_EQ(Tips(), tipShown ? 1 : 0);
            int reports = 0;
            if (row.report == Report::Request) reports = 1;
            if (network && row.report == Report::EveryResult) reports = 1;
            if (success && row.report == Report::Success) reports = 1;
            EXPECT_EQ(Reports(), reports);
            if (!network) {
                // Only the timer ends it, T game seconds after the press.
                EXPECT_NEAR(endedGame, row.timeout, 2 * kDt);
            } else if (rc.road == Road::NoFill) {
                // The provider gives up after about 2 s of real time, before the timer.
                EXPECT_NEAR(endedReal, 2.0, 2 * kDt);
                EXPECT_EQ(Count("sdk showRewardedAd"), 0);
            } else {
                EXPECT_EQ(Count("sdk showRewardedAd"), 1);
            }
        }
}

// The game clock runs under a shown ad (no hold): the time-out falls while the ad shows, but the
// ad shows for this attempt, so the ad's result alone ends it: one success, no tip.
TEST_F(RewardedFlowTest, ATimeOutWhileTheAdShowsLeavesTheAttemptToTheAd) {
    localsdk::Settings s;
    s.holdGameClock = false;
    s.viewTime = 4.0;
    Open(kRows[2], s);  // T = 3 s, "TIPS_OF_NOAD"
    ASSERT_TRUE(ad_.Press());
    const double g0 = km::Time::GameTime();
    ASSERT_TRUE(StepUntil([&] { return !Loading(); }, 60 * 10));
    EXPECT_GT(km::Time::GameTime() - g0, 3.0);
    Step(60 * 4);
    EXPECT_EQ(grants_, 1);
    EXPECT_EQ(noAdEvents_, 0);
    EXPECT_EQ(Count("sdk triggerRewardedAdEarnedReward"), 1);
}

// The screen goes while its attempt runs: neither the time-out nor a late answer touches its
// widgets or grants, and the time-out still stops the provider's wait.
TEST_F(RewardedFlowTest, AnAttemptOfAScreenThatIsGoneChangesNothing) {
    for (const bool network : {false, true}) {
        SCOPED_TRACE(network ? "answer" : "time-out");
        Fresh();
        localsdk::Settings s;
        s.init = network;
        Open(kRows[1], s);
        ASSERT_TRUE(ad_.Press());
        const int cancels = AdManager::RewardedCancels();
        km::GameObject::Destroy(button_->GetGameObject());
        Step(60 * 7);
        EXPECT_EQ(grants_, 0);
        EXPECT_EQ(noAdEvents_, 0);
        EXPECT_EQ(AdManager::RewardedCancels() - cancels, network ? 0 : 1);
    }
}

}  // namespace
}  // namespace adtest
