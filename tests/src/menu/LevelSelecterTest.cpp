// The level-carousel overlay: made once from its template and kept across scene loads, its
// fades, and the automatic entry of a pending replay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/root/LevelHelper.h"
#include "menu/LevelSelecter.h"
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

}  // namespace
}  // namespace battletest
