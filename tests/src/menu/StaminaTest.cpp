// Stamina: the controller that keeps it at 999, its regeneration period, and the gain panel with
// its rewarded-ad refill (answers in time, late, or never).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/Global.h"
#include "frame/util/FrameUtils.h"
#include "menu/PhysicalContrl.h"
#include "menu/StrengthGainPanel.h"
#include "services/ads/AdManager.h"
#include "src/ui/UiStateFixture.h"

namespace uitest {
namespace {

using km::GameObject;

// Drives the stamina controller and the gain panel together, frame by frame, with real time
// replaced by Step() at 60 frames a second. A test fills the tables, publishes them, creates the
// controller and only then opens a panel: the controller's per-frame report closes an open panel,
// and a panel that finds no controller doesn't last. Results are read back from the player record,
// the stored time stamp, the ad counters and the trace.
class StaminaTest : public UiStateTest {
protected:
    void AddTalent(int id, int increaseParam) {
        // Bound by reference, so that the assignments below reach the row inside the table and not
        // a copy.
        auto& row = Tables().Talent.emplace_back();
        row.ID = id;
        row.increaseParam = increaseParam;
        row.maxLevel = 100;
    }
    // The start-up object with its stamina controller, as the first menu visit leaves it.
    PhysicalContrl* Controller() {
        // The object has to outlive scene loads, since the controller sits on it as a component.
        GameObject* global = GameObject::Create("Global");
        km::SceneManager::KeepAcrossLoads(global);
        return global->AddComponent<PhysicalContrl>();
    }
    // Returns null when the panel is already gone after instantiation, as happens without a
    // controller, so callers check the result before using it.
    StrengthGainPanel* OpenPanel() {
        GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::PhysicalVauleCountDownNew));
        return obj ? obj->GetComponent<StrengthGainPanel>() : nullptr;
    }
    static int Now() { return Qel::Util::FrameUtils::GetCurrentTimeUnix(); }
    // The default of -1 tells a stamp never written from the 5 that some tests store and from a
    // current time.
    static int StoredStamp() { return km::Preferences::Instance().GetInt(Global::timeStampChange, -1); }
};

// The record starts at 3 and the getter already answers 999 before a scene is loaded; loading
// "Game" then adds the controller and writes 999 and a fresh stamp into the record.
TEST_F(StaminaTest, TheFirstMenuVisitSetsTheStaminaBackTo999) {
    Publish();
    corvane::Player::instance().SetHp(3);
    // 100000 s back is 55 full periods of 1800 s, so a stamp left untouched could not pass for the
    // current time checked below.
    km::Preferences::Instance().SetInt(Global::timeStampChange, Now() - 100000);
    GameObject* global = GameObject::Create("Global");
    global->AddComponent<Global>();
    EXPECT_EQ(PhysicalContrl::physicalVaule(), 999) << "whatever the record holds";

    km::SceneManager::Register("Game", [](km::Scene&) {});
    km::SceneManager::LoadScene("Game");
    Step(1);
    EXPECT_NE(global->GetComponent<PhysicalContrl>(), nullptr);
    EXPECT_EQ(corvane::Player::instance().hp(), 999);
    EXPECT_EQ(StoredStamp(), Now());
    // The second load meets the same surviving object, which must not receive a second controller.
    km::SceneManager::LoadScene("Game");
    Step(1);
    std::vector<PhysicalContrl*> controllers;
    global->GetComponents(controllers);
    EXPECT_EQ(controllers.size(), 1u) << "one controller per run";
}

TEST_F(StaminaTest, TheTalentShortensThePeriodToOneSecondAtLeast) {
    AddTalent(1, 5);
    Publish();
    PhysicalContrl* ctrl = Controller();
    corvane::Player& player = corvane::Player::instance();
    struct Case {
        int talentLevel;
        int period;
    };
    // Each level takes 5 percent off 1800 s: level 4 gives 20 percent, so 1440 s; level 20 gives
    // 100 percent, which would be 0 and is held at 1.
    for (Case c : {Case{0, 1800}, Case{4, 1440}, Case{20, 1}}) {
        // Levels can only be added here and the player carries over between cases, so the cases
        // must stay in ascending order: this loop adds 0, then 4, then 16.
        while (player.GetTalentSkills(4) < c.talentLevel)
            player.AddTalentSkills(4);
        EXPECT_EQ(ctrl->intervals(), c.period) << c.talentLevel;
    }
}

TEST_F(StaminaTest, WithTheStandardOfFiveNoCountdownRuns) {
    AddTalent(1, 5);
    Publish();
    PhysicalContrl* ctrl = Controller();
    std::vector<std::string> reports;
    // The callback writes into a local vector, which must therefore live through every Step()
    // below.
    ctrl->OnChange.Add([&reports](int value, const std::string& text, bool show) {
        reports.push_back(std::to_string(value) + "|" + text + "|" + (show ? "shown" : "hidden"));
    });
    // Neither a record of 0 nor the setter call below may start a countdown: the reports still
    // carry 999, an empty text and the hidden flag.
    corvane::Player::instance().SetHp(0);  // a failed match
    PhysicalContrl::physicalVaule(3);
    Step(120);
    EXPECT_EQ(PhysicalContrl::physicalVaule(), 999) << "the setter does nothing";
    ASSERT_EQ(reports.size(), 120u) << "a report every frame";
    EXPECT_EQ(reports.back(), "999||hidden");
    EXPECT_FALSE(ctrl->isCountDown);
    EXPECT_TRUE(ctrl->countDown_text.empty());
}

TEST_F(StaminaTest, AnOpenGainPanelClosesOnTheControllersNextFrame) {
    Publish();
    Controller();
    StrengthGainPanel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    // The panel is destroyed during the next step, so a handle is taken first; the raw pointer
    // must not be used after that.
    const km::Handle<StrengthGainPanel> handle = panel->GetHandleAs<StrengthGainPanel>();
    EXPECT_TRUE(panel->btnFlagPlay.Get()->IsActiveSelf());
    EXPECT_FALSE(panel->btnFlagLoading.Get()->IsActiveSelf());
    Step(1);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(Events("ui"), (std::vector<std::string>{"ui open PhysicalVauleCountDownNew(Clone)",
                                                      "ui close PhysicalVauleCountDownNew(Clone)"}));
}

TEST_F(StaminaTest, AGainPanelWithoutAControllerClosesAtOnce) {
    Publish();
    StrengthGainPanel* panel = OpenPanel();
    EXPECT_EQ(panel, nullptr) << "gone before the first frame";
    Step(1);
    EXPECT_TRUE(Events("ui").empty()) << "it never showed";
}

// The refill pressed in the panel's first frame, the ad answering at once.
TEST_F(StaminaTest, TheRefillAnswerGrantsOrShowsTheNoAdToast) {
    Publish();
    Controller();
    corvane::Player& player = corvane::Player::instance();
    struct Case {
        bool success;
        int hp;
        bool panelLeft;
        int noAdToasts;
        int cancels;  // Close cancels the request; nothing else does once the answer came
    };
    // Success refills to 999 and closes the panel during the press, which costs one cancel.
    // Refusal leaves 3 and the old stamp, shows one toast and keeps the panel until the
    // controller's next frame.
    for (Case c : {Case{true, 999, false, 0, 1}, Case{false, 3, true, 1, 0}}) {
        SCOPED_TRACE(c.success);
        player.SetHp(3);
        km::Preferences::Instance().SetInt(Global::timeStampChange, 5);
        // The answer comes inside Press(), so the results can be checked before any frame runs.
        // The lambda refers to this loop's case, which is why the provider is removed at the end
        // of the round.
        AdManager::SetRewardedProvider([&c](const AdManager::Answer& answer) { answer(c.success, "", 0); });
        StrengthGainPanel* panel = OpenPanel();
        ASSERT_NE(panel, nullptr);
        const km::Handle<StrengthGainPanel> handle = panel->GetHandleAs<StrengthGainPanel>();
        km::Button* play = panel->btnPlay.Get();
        ClearTrace();
        // The counter runs on from one case to the next, so each case measures from its own start.
        const int cancels = AdManager::RewardedCancels();
        ASSERT_TRUE(play->Press());

        EXPECT_EQ(player.hp(), c.hp);
        EXPECT_EQ(StoredStamp(), c.success ? Now() : 5);
        EXPECT_EQ(handle.Get() != nullptr, c.panelLeft);
        // Both lines are expected for either answer, refusal included.
        EXPECT_EQ(Events("analytics"),
                  (std::vector<std::string>{"analytics EVT_REWARDEDAD_SUCCESS groupID=0 TYPE=HP LEVEL=0",
                                            "analytics EVT_RWD_HP groupID=0 LEVEL=0"}));
        const auto events = Events("event");
        EXPECT_EQ(std::count(events.begin(), events.end(), "event TIPS_OF_NOAD"), c.noAdToasts);
        // The button pointer is only touched when the panel is still there; after a success it
        // went with the panel.
        if (c.panelLeft) {
            EXPECT_TRUE(play->interactable) << "usable again";
            EXPECT_FALSE(handle.Get()->btnFlagLoading.Get()->IsActiveSelf());
            EXPECT_TRUE(handle.Get()->btnFlagPlay.Get()->IsActiveSelf());
        }
        // 360 frames are 6 s, beyond the 5 s time-out. The panel left by a refusal is closed by
        // the controller on the way, and that closing adds no cancel.
        Step(360);  // past the time-out
        EXPECT_EQ(handle.Get(), nullptr);
        EXPECT_EQ(AdManager::RewardedCancels() - cancels, c.cancels);
        const auto later = Events("event");
        EXPECT_EQ(std::count(later.begin(), later.end(), "event TIPS_OF_NOAD"), c.noAdToasts)
            << "the answer cancelled the time-out";
        AdManager::SetRewardedProvider({});
    }
}

// Without an ad facade the request waits: the panel closes on the next frame, and the time-out
// 5 s after the press only cancels the ad request.
TEST_F(StaminaTest, WithoutAnAdTheTimeOutOnlyCancelsOnceThePanelIsGone) {
    Publish();
    Controller();
    corvane::Player::instance().SetHp(3);
    StrengthGainPanel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    const km::Handle<StrengthGainPanel> handle = panel->GetHandleAs<StrengthGainPanel>();
    km::Button* play = panel->btnPlay.Get();
    ClearTrace();
    EXPECT_TRUE(play->Press());
    EXPECT_FALSE(play->interactable);
    EXPECT_TRUE(panel->btnFlagLoading.Get()->IsActiveSelf());
    EXPECT_FALSE(panel->btnFlagPlay.Get()->IsActiveSelf());
    // The first press disabled the button; enabling it by hand lets the second press through, so
    // that the panel's own loading state has to turn it away.
    play->interactable = true;
    EXPECT_TRUE(play->Press()) << "a second press while the spinner shows";
    EXPECT_EQ(AdManager::RewardedRequests(), 0) << "no facade: no request";

    Step(1);
    EXPECT_EQ(handle.Get(), nullptr) << "the controller's report closed it";
    // With the step above this makes 298 frames, just short of the 300 in 5 s; the three that
    // follow reach 301 and pass the time-out. A second timer would show as a second cancel.
    Step(297);  // 4.98 s after the press
    EXPECT_EQ(AdManager::RewardedCancels(), 0);
    Step(3);
    EXPECT_EQ(AdManager::RewardedCancels(), 1) << "one time-out: the second press was ignored";
    EXPECT_TRUE(Events("event").empty()) << "the panel is gone: no toast";
    EXPECT_EQ(corvane::Player::instance().hp(), 3);
}

// An answer that arrives after the panel went changes nothing.
TEST_F(StaminaTest, ALateAnswerChangesNothing) {
    Publish();
    Controller();
    corvane::Player::instance().SetHp(3);
    km::Preferences::Instance().SetInt(Global::timeStampChange, 5);
    AdManager::Answer late;
    // The provider keeps the answer instead of calling it, so the test can deliver it after the
    // panel has closed.
    AdManager::SetRewardedProvider([&late](AdManager::Answer answer) { late = std::move(answer); });
    StrengthGainPanel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->btnPlay.Get()->Press());
    EXPECT_EQ(AdManager::RewardedRequests(), 1);
    Step(1);
    ClearTrace();
    // Proves that the request reached the provider before the stored answer is called.
    ASSERT_TRUE(late);
    late(true, "", 0);
    // 400 frames are more than 6 s, so a time-out still pending would have fired and raised the
    // cancel count checked below.
    Step(400);
    EXPECT_EQ(corvane::Player::instance().hp(), 3);
    EXPECT_EQ(StoredStamp(), 5);
    EXPECT_TRUE(Events("analytics").empty());
    EXPECT_TRUE(Events("event").empty());
    EXPECT_EQ(AdManager::RewardedCancels(), 0) << "the answer cancelled the time-out";
}

}  // namespace
}  // namespace uitest
