// The level-carousel overlay: made once from its template and kept across scene loads, its
// fades, and the automatic entry of a pending replay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/result/BattleResultPanel.h"
#include "battle/root/LevelHelper.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/SharedPrefs.h"
#include "engine/input/Screen.h"
#include "frame/startup/Global.h"
#include "menu/LevelSelecter.h"
#include "menu/carousel/LevelsMaker.h"
#include "rewards/RewardRandomInfo.h"
#include "src/battle/BattleFixture.h"

namespace battletest {
namespace {

class LevelSelecterTest : public BattleTest {
protected:
    std::vector<std::string> UiAndEvents() const {
        std::vector<std::string> out;
        for (const std::string& l : trace)
            if (l.find(" ui ") != std::string::npos || l.find(" event ") != std::string::npos)
                out.push_back(l.substr(l.find(' ') + 1));
        return out;
    }
};

TEST_F(LevelSelecterTest, TheOverlayIsMadeOnceAndKeptAcrossLoads) {
    LevelSelecter::HidLevelSelecter();  // nothing to hide yet
    EXPECT_EQ(LevelSelecter::Current(), nullptr);
    LevelSelecter* overlay = LevelSelecter::ShowLevelSelecter();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(UiAndEvents(), (std::vector<std::string>{"ui open LevelSelecter(Clone)", "event BlurOpen"}));
    km::GameObject* root = overlay->GetGameObject();
    EXPECT_TRUE(root->IsActiveSelf());
    EXPECT_EQ(root->GetTransform().GetChild(0)->GetGameObject()->GetName(), "Main");
    EXPECT_EQ(overlay->btnStart.Get()->GetGameObject()->GetName(), "btnStart");
    EXPECT_EQ(root->GetTransform().Find("Main/btn_WeaponShop")->GetGameObject(),
              overlay->btn_WeaponShop.Get()->GetGameObject());

    km::SceneManager::LoadScene("Empty");
    LevelSelecter::HidLevelSelecter();
    EXPECT_FALSE(root->IsActiveSelf());
    EXPECT_EQ(LevelSelecter::Instance(), overlay) << "the same overlay, still hidden";
    EXPECT_FALSE(root->IsActiveSelf());
    EXPECT_EQ(LevelSelecter::ShowLevelSelecter(), overlay);
    EXPECT_TRUE(root->IsActiveSelf());
    EXPECT_EQ(Lines("ui"), std::vector<std::string>{"ui open LevelSelecter(Clone)"}) << "made once";
}

TEST_F(LevelSelecterTest, InstanceMakesAndShowsTheOverlayOnFirstUse) {
    LevelSelecter* overlay = LevelSelecter::Instance();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(Lines("event"), std::vector<std::string>{"event BlurOpen"});
}

TEST_F(LevelSelecterTest, FadesCoverTheOverlayAndLockItsButtons) {
    LevelSelecter* overlay = LevelSelecter::ShowLevelSelecter();
    ASSERT_NE(overlay, nullptr);
    const km::Button* buttons[] = {overlay->btnStart.Get(), overlay->btn_AdReward.Get(),
                                   overlay->btn_WeaponShop.Get()};
    overlay->FadeIn();
    EXPECT_TRUE(overlay->mask.Get()->IsActiveSelf());
    for (const km::Button* b : buttons)
        EXPECT_FALSE(b->interactable);
    overlay->FadeOut();
    EXPECT_FALSE(overlay->mask.Get()->IsActiveSelf());
    for (const km::Button* b : buttons)
        EXPECT_TRUE(b->interactable);
    EXPECT_EQ(CountLog("Animator"), 0) << "both triggers exist";
}

// A pending replay: showing sends no "BlurOpen"; the overlay hides itself at once, clears the
// flag and shows the player.
TEST_F(LevelSelecterTest, AnAutomaticEntryHidesTheOverlayAndShowsThePlayer) {
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "existing overlay" : "new overlay");
        trace.clear();
        LevelSelecter::IsAutoEnter() = true;
        LevelSelecter* overlay = LevelSelecter::ShowLevelSelecter();
        ASSERT_NE(overlay, nullptr);
        EXPECT_FALSE(overlay->GetGameObject()->IsActiveSelf());
        EXPECT_FALSE(LevelSelecter::IsAutoEnter());
        EXPECT_EQ(Lines("event"), (std::vector<std::string>{"event Blur", "event START"}));
        LevelSelecter::ShowLevelSelecter();
        EXPECT_TRUE(overlay->GetGameObject()->IsActiveSelf()) << "the flag was used up";
        LevelSelecter::HidLevelSelecter();
    }
}

// A lost match: the result screen still opens (its fail state) and the road still moves on: the
// played level's lottery result is deleted and the current level goes from none to 2, but the
// level-progress record is neither changed nor saved, so the carousel's centring comes back to
// the highest open level, level 1, whose field is loaded.
TEST_F(LevelSelecterTest, ALostResultStoresNothingButStillMovesOn) {
    km::Screen::SetResolution(1080, 1920);
    (void)Qel::Data::SharedPrefs::SharedSecret();
    Qel::Data::PlayerProxy* p = CarouselPlayer();
    ASSERT_NE(p, nullptr);
    p->create(1, 100, 100, 100, 1, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
    Qel::Data::PlayerShootParam lost;
    lost.score = 30;
    p->shootParam(lost);
    km::Preferences::Instance().SetString(RewardRandomInfo::RewardKey(1), "5");
    LevelSelecter* overlay = LevelSelecter::ShowLevelSelecter();
    ASSERT_NE(overlay, nullptr);
    Step(1);
    LevelSelecter::HidLevelSelecter();
    trace.clear();

    overlay->ShowWinOrLoss();
    km::GameObject* panel = nullptr;
    for (int i = 0; i < 10 && !panel; ++i) {
        Step(1);
        panel = km::GameObject::Find("BattleResultPanel(Clone)");
    }
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(overlay->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(overlay->GetGameObject()->GetTransform().GetChild(0)->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(panel->GetComponent<BattleResultPanel>()->FailState.Get()->IsActiveSelf());
    EXPECT_FALSE(km::Preferences::Instance().HasKey(RewardRandomInfo::RewardKey(1)));
    EXPECT_EQ(Global::currLevel(), 2);
    Step(3);
    EXPECT_EQ(LevelsMaker::instance()->selectIndex, 1) << "level 2 is still locked";
    EXPECT_TRUE(Lines("battle").empty()) << "level 1's field is the loaded one";
    ASSERT_TRUE(p->WaitSavesForTests());
    EXPECT_EQ(p->maxlevel(), 0);
    EXPECT_TRUE(Lines("save").empty());
}

// Start opens the entry panel of the selected level, or only the rate-the-app prompt at the
// assessment level.
TEST_F(LevelSelecterTest, StartOpensTheEntryPanelOrTheRatingPrompt) {
    km::Screen::SetResolution(1080, 1920);
    (void)Qel::Data::SharedPrefs::SharedSecret();
    LevelSelecter* overlay = LevelSelecter::ShowLevelSelecter();
    ASSERT_NE(overlay, nullptr);
    Step(2);
    ASSERT_EQ(LevelsMaker::instance()->selectIndex, 1);
    struct Case {
        int assessment;
        const char* opens;
    };
    for (const Case& c :
         {Case{1, "ui open EvaluationOfPromptNew(Clone)"}, Case{7, "ui open LeveLEnterInfo(Clone)"}}) {
        SCOPED_TRACE(c.assessment);
        trace.clear();
        Global::assessmentLevel(c.assessment);
        ASSERT_TRUE(overlay->btnStart.Get()->Press());
        EXPECT_EQ(Lines("ui"), std::vector<std::string>{c.opens});
    }
    EXPECT_EQ(Global::currLevel(), 1) << "the entry panel makes the level current";
}

}  // namespace
}  // namespace battletest
