// The notice before an interstitial (its text, the callback after the clip's length, its node
// hidden again) and the banner's backdrop at the banner's height.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "services/ads/AdExhibitionUI.h"
#include "services/ads/InterstitialEnterPanel.h"
#include "src/ui/UiStateFixture.h"
#include "ui/UIManager.h"

namespace uitest {
namespace {

// Checks two ad screens at the level of their nodes. The interstitial notice is entered through
// the static UIManager call, which leaves its panel in adEnterPanel; the test then reuses that
// same panel for a second showing. The banner backdrop is instantiated from its resource path and
// driven directly by OnShowBanner. Time advances only through Step, where 60 steps make one
// second.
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
    // The clip serves only as a duration: it never plays, but its 1.0 s is how long the notice
    // stays. So 59 steps must leave the callback uncalled, and the 60th both calls it and hides
    // the node.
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

TEST_F(UiStateTest, TheBannerBackdropShowsAtTheBannersHeightAcrossTheScreen) {
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::AdExhibitionUI));
    ASSERT_NE(obj, nullptr);
    AdExhibitionUI* ui = obj->GetComponent<AdExhibitionUI>();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->AdBgImg.Get(), nullptr);
    km::GameObject* bg = ui->AdBgImg.Get()->GetGameObject();
    EXPECT_FALSE(bg->IsActiveSelf());
    ui->OnShowBanner(90.0f);
    EXPECT_TRUE(bg->IsActiveSelf());
    const glm::vec2 size = bg->GetComponent<km::RectTransform>()->GetSizeDelta();
    // Only the height comes from the argument: 90 goes into y, while x stays 0.
    EXPECT_EQ(size, glm::vec2(0.0f, 90.0f));
}

}  // namespace
}  // namespace uitest
