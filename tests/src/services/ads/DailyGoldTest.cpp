// The daily free-gold panel on a test practice hub, over the bridge provider and the local SDK:
// the cells of the day, a watched ad counted, the fifth ad hiding the hub's button, and the
// banner hidden while the panel is open.
#include <gtest/gtest.h>

#include <string>

#include "data/player/DateText.h"
#include "data/player/Player.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menu/practice/PracticeMainPanel.h"
#include "services/ads/AdManager.h"
#include "services/ads/DailyGoldAdController.h"
#include "services/bridge/RaveltProxy.h"
#include "src/ui/UiStateFixture.h"

namespace uitest {
namespace {

// Runs the daily free-gold panel against a hand-built hub, with ads served through the bridge.
// SetUp starts the bridge before adding the facade, waits until it is initialised, and only then
// fills in the hub's fields. OpenPanel stores the day's count, shows the banner and opens the
// panel through the hub's own click handler; Watch plays one ad to its end. The tests then compare
// the cells, the slider, the hub and the player's stored counts.
class DailyGoldTest : public UiStateTest {
protected:
    void SetUp() override {
        UiStateTest::SetUp();
        SetMaxLevel(1);
        // Practice level 3 is the lowest that opens the daily gold gate; at level 2 it stays
        // closed.
        QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>()->maxLevelPractice(3);
        km::Preferences::Instance().SetInt("CURR_MAX_LEVEL", 1);  // the banner may change
        RaveltProxy::Init();
        km::GameObject::Create("Global")->AddComponent<AdManager>();
        // Initialisation takes some frames. The limit of 120 makes a start that never completes
        // fail at the assertion below instead of looping forever.
        for (int i = 0; i < 120 && !AdManager::IsInitialized(); ++i)
            Step();
        ASSERT_TRUE(AdManager::IsInitialized());

        // The test hub: a coin text, a carousel arrow, the daily-gold button and its parent.
        km::GameObject* hub = km::GameObject::Create("PracticeMain");
        hub_ = hub->AddComponent<PracticeMainPanel>();
        hub_->coins = Child(hub, "coin")->AddComponent<km::Text>()->GetHandleAs<km::Text>();
        hub_->btn_left =
            Child(hub, "arrow")->AddComponent<km::SpriteRenderer>()->GetHandleAs<km::SpriteRenderer>();
        hub_->btn_DailyGold =
            Child(hub, "btnDailyGold")->AddComponent<km::Button>()->GetHandleAs<km::Button>();
        // The panel is hung under this object when it opens; the first test checks the parent.
        hub_->dailyParent = Child(hub, "daily")->GetHandle();
        Step();
    }
    static km::GameObject* Child(km::GameObject* parent, const char* name) {
        km::GameObject* c = km::GameObject::Create(name);
        c->GetTransform().SetParent(&parent->GetTransform(), false);
        return c;
    }
    DailyGoldAdController* OpenPanel(int todayCount) {
        corvane::Player& player = corvane::Player::instance();
        // Today's date goes in with the count, because a count stored under another day is put
        // back to 0 when the gate is asked.
        player.SetTodayTime(corvane::DateText::Today());
        player.SetTodayCount(todayCount);
        // Shown before the panel opens, so that hiding it on open and bringing it back on close
        // can both be observed.
        RaveltProxy::ShowBanner();
        DailyGoldAdController* panel = hub_->OnClickDailyGold();
        Step();  // the panel starts
        return panel;
    }
    // Presses the ad button and steps until the attempt is over.
    void Watch(DailyGoldAdController* panel) {
        panel->btnAd.Get()->Press();
        // Checked with no frame in between: the press itself must switch the loading object on,
        // otherwise the loop below would end at once and prove nothing.
        ASSERT_TRUE(panel->goLoading.Get()->IsActiveSelf());
        // At most 360 frames; an attempt that never finishes fails at the last assertion rather
        // than hanging the test.
        for (int i = 0; i < 60 * 6 && panel->goLoading.Get()->IsActiveSelf(); ++i)
            Step();
        ASSERT_FALSE(panel->goLoading.Get()->IsActiveSelf());
    }

    PracticeMainPanel* hub_ = nullptr;
};

TEST_F(DailyGoldTest, TheCellsShowTheAdsWatchedTodayAndTheNextOne) {
    DailyGoldAdController* panel = OpenPanel(2);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetGameObject()->GetTransform().GetParent(), &hub_->dailyParent.Get()->GetTransform());
    EXPECT_FALSE(RaveltProxy::IsBannerVisible());
    EXPECT_FALSE(hub_->btn_left.Get()->GetGameObject()->IsActiveSelf());
    ASSERT_EQ(panel->itemCtrls.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        DailyGoldItemCtrl* cell = panel->itemCtrls[static_cast<size_t>(i)].Get();
        // With 2 ads watched, cells 0 and 1 are ticked, cell 2 is the next one and is highlighted,
        // and cells 3 and 4 show only their number.
        const bool cur = i == 2;
        EXPECT_EQ(cell->ok.Get()->IsActiveSelf(), i < 2);
        EXPECT_EQ(cell->indexNumber.Get()->GetGameObject()->IsActiveSelf(), i >= 2);
        EXPECT_EQ(cell->curItemBg.Get()->IsActiveSelf(), cur);
        EXPECT_EQ(cell->curIndexBg.Get()->IsActiveSelf(), cur);
        EXPECT_EQ(cell->signColor.Get()->color,
                  cur ? DailyGoldAdController::blackCol : DailyGoldAdController::yellowCol);
        EXPECT_EQ(cell->goldNumber.Get()->color, cur ? DailyGoldAdController::blackCol : glm::vec4(1.0f));
        EXPECT_EQ(cell->goldNumber.Get()->GetText(), "0");
    }
    // Five cells have four gaps between them, so 2 watched ads give 2/4; a third moves the slider
    // to 3/4.
    EXPECT_FLOAT_EQ(panel->slider.Get()->GetValue(), 0.5f);
    EXPECT_TRUE(panel->goPlay.Get()->IsActiveSelf());
    EXPECT_FALSE(panel->goLoading.Get()->IsActiveSelf());

    panel->btnClose.Get()->Press();
    Step();
    EXPECT_EQ(km::GameObject::Find("DailyGoldPanel(Clone)"), nullptr);
    EXPECT_TRUE(RaveltProxy::IsBannerVisible());
    EXPECT_TRUE(hub_->btn_left.Get()->GetGameObject()->IsActiveSelf());
}

TEST_F(DailyGoldTest, AWatchedAdPaysNothingYetCountsAndTheFifthHidesTheHubsButton) {
    corvane::Player& player = corvane::Player::instance();
    player.SetDollars(40);
    DailyGoldAdController* panel = OpenPanel(2);
    ASSERT_NE(panel, nullptr);
    player.SetTodayTime("");  // nothing stored yet counts as today
    // Blanked first, so any text found after the ad shows that the hub refreshed its coins even
    // though the dollars stay at 40.
    hub_->coins.Get()->SetText("");
    Watch(panel);
    EXPECT_EQ(player.dollars(), 40);
    EXPECT_EQ(player.TodayCount(), 3);
    EXPECT_EQ(player.TodayTime(), corvane::DateText::Today());
    EXPECT_NE(hub_->coins.Get()->GetText(), "");
    // The panel redraws in place: cell 2 is now ticked and the highlight has moved on to cell 3.
    EXPECT_TRUE(panel->itemCtrls[2].Get()->ok.Get()->IsActiveSelf());
    EXPECT_TRUE(panel->itemCtrls[3].Get()->curItemBg.Get()->IsActiveSelf());
    EXPECT_FLOAT_EQ(panel->slider.Get()->GetValue(), 0.75f);
    EXPECT_TRUE(hub_->btn_DailyGold.Get()->GetGameObject()->IsActiveSelf());

    // The fourth ad leaves the hub's button visible; it goes only when the count reaches 5.
    Watch(panel);
    EXPECT_EQ(player.TodayCount(), 4);
    EXPECT_TRUE(hub_->btn_DailyGold.Get()->GetGameObject()->IsActiveSelf());
    Watch(panel);
    EXPECT_EQ(player.TodayCount(), 5);
    EXPECT_FALSE(hub_->btn_DailyGold.Get()->GetGameObject()->IsActiveSelf());

    // The day's five are spent: a press starts nothing.
    panel->btnAd.Get()->interactable = true;
    // Called directly with the button forced on, so the refusal has to come from the day's count
    // and not from a disabled button.
    panel->PlayAds();
    EXPECT_FALSE(panel->goLoading.Get()->IsActiveSelf());
    EXPECT_EQ(player.TodayCount(), 5);
}

}  // namespace
}  // namespace uitest
