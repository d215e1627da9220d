// The notice before an interstitial: its text, the callback after the clip's length, its node
// hidden again, made once and kept across scene loads.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneManager.h"
#include "services/ads/InterstitialEnterPanel.h"
#include "src/ui/UiStateFixture.h"
#include "ui/UIManager.h"

namespace uitest {
namespace {

TEST_F(UiStateTest, TheInterstitialNoticeShowsItsTextForTheClipsLength) {
    int calls = 0;
    UIManager::OnPlayInterstitialAd([&calls] { ++calls; });
    InterstitialEnterPanel* panel = UIManager::adEnterPanel.Get();
    ASSERT_NE(panel, nullptr);
    km::GameObject* node = panel->node.Get();
    ASSERT_NE(node, nullptr);
    ASSERT_NE(panel->tipWords.Get(), nullptr);
    EXPECT_EQ(panel->tipWords.Get()->GetText(), "Viewing advertisement\uFF0Cyou can skip it 5 seconds later");
    EXPECT_TRUE(node->IsActiveSelf());
    ASSERT_NE(panel->mAnimation.Get(), nullptr);
    EXPECT_FLOAT_EQ(panel->mAnimation.Get()->GetStateLength(InterstitialEnterPanel::kClipName), 1.0f);
    EXPECT_FALSE(panel->mAnimation.Get()->IsPlaying()) << "the notice starts no animation";

    Step(59);
    EXPECT_EQ(calls, 0);
    Step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(node->IsActiveSelf());

    // A missing callback: the node still shows and hides.
    panel->OnInterstitialEnter(nullptr);
    EXPECT_TRUE(node->IsActiveSelf());
    Step(60);
    EXPECT_FALSE(node->IsActiveSelf());
}

}  // namespace
}  // namespace uitest
