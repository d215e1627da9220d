// The extra-shots offer: its stars and ammunition picture, and its watch and continue buttons
// over the bridge provider and the local SDK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/res/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ads/AdArrow.h"
#include "src/services/ads/AdFixture.h"
#include "ui/tips/PurchaseTip.h"

namespace adtest {
namespace {

using localsdk::Fill;

class AdArrowTest : public AdFixture {
protected:
    AdArrowTest() { byHand_ = false; }

    // Starts the SDK (initialised unless `init` is off) and opens the offer for a rifle at 150.
    AdArrow* Open(localsdk::Settings s, WeaponType weapon = WeaponType::Riflt, int32_t score = 150) {
        km::Paths::SetInstall(KM_INSTALLDATA_DIR);
        km::Resources::ClearCache();
        km::Layers::Load(std::string(KM_SOURCE_DIR) + "/content/layers.json");
        if (s.init)
            StartInitialised(s);
        else
            Start(s);
        challenge_.Condition = {100, 200, 300};
        AdArrow* panel = AdArrow::ShowAdPanel(&challenge_, score, weapon);
        if (!panel) return nullptr;
        watchEnds_ = quits_ = 0;
        panel->OnWatchEnd = [this] { ++watchEnds_; };
        panel->OnQuit = [this] { ++quits_; };
        Step(1);  // the panel starts and binds its buttons
        panel_ = panel->GetHandleAs<AdArrow>();
        ClearTrace();
        return panel;
    }
    static bool TipShown() {
        km::GameObject* tip = km::GameObject::Find("TipPurchase(Clone)");
        PurchaseTip* p = tip ? tip->GetComponent<PurchaseTip>() : nullptr;
        km::Text* text = p ? p->tips.Get() : nullptr;
        return text && text->GetText() == "PLEASE TRY AGAIN LATER";
    }

    corvane::ChallengeDataDefine challenge_;
    km::Handle<AdArrow> panel_;
    int watchEnds_ = 0;
    int quits_ = 0;
};

TEST_F(AdArrowTest, StarsCountTheLeadingThresholdsReachedAndShotgunsShowDarts) {
    struct Case {
        int32_t score;
        size_t stars;
    };
    for (const Case& c : {Case{99, 0}, Case{100, 1}, Case{250, 2}, Case{300, 3}, Case{350, 3}}) {
        SCOPED_TRACE(c.score);
        Fresh();
        AdArrow* panel = Open({}, WeaponType::Riflt, c.score);
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->stars.size(), 3u);
        size_t on = 0;
        for (size_t i = 0; i < panel->stars.size(); ++i) {
            const bool active = panel->stars[i].Get()->IsActiveSelf();
            EXPECT_EQ(active, i < c.stars) << "star " << i;
            on += active ? 1 : 0;
        }
        EXPECT_EQ(on, c.stars);
        EXPECT_EQ(panel->image.Get()->GetSprite(), panel->arrow);
    }
    // A later threshold below the score does not count once an earlier one stopped the count.
    EXPECT_EQ(AdArrow::StarsReached({100, 400, 200}, 250), 1);

    Fresh();
    AdArrow* shotgun = Open({}, WeaponType::Shotgun);
    ASSERT_NE(shotgun, nullptr);
    km::Image* image = shotgun->image.Get();
    ASSERT_NE(shotgun->darts, nullptr);
    EXPECT_EQ(image->GetSprite(), shotgun->darts);
    const glm::vec2 size = km::GetRectTransform(image->GetGameObject())->GetSizeDelta();
    EXPECT_EQ(size, shotgun->darts->size);
}

TEST_F(AdArrowTest, WatchEndsByTheAdsResultOrAfterFiveSecondsWithoutANetwork) {
    // A filled ad: OnWatchEnd once, the panel gone, nothing reported, the provider asked directly.
    AdArrow* panel = Open({});
    ASSERT_NE(panel, nullptr);
    const int requests = AdManager::RewardedRequests();
    panel->btnWatch.Get()->Press();
    EXPECT_FALSE(panel->btnWatch.Get()->interactable);
    EXPECT_FALSE(panel->btnContinue.Get()->interactable);
    EXPECT_TRUE(panel->loading.Get()->IsActiveSelf());
    EXPECT_FALSE(panel->play.Get()->IsActiveSelf());
    panel->OnClickWatch();  // a second press while it loads
    EXPECT_TRUE(StepUntil([&] { return !panel_.Get(); }, 60 * 6));
    Step(60 * 6);
    EXPECT_EQ(watchEnds_, 1);
    EXPECT_EQ(quits_, 0);
    EXPECT_EQ(Count("sdk showRewardedAd"), 1);
    EXPECT_EQ(AdManager::RewardedRequests(), requests);
    EXPECT_EQ(Count("analytics"), 0);

    // No fill: the panel's own tip, both buttons usable again, the panel stays.
    Fresh();
    localsdk::Settings nofill;
    nofill.fillRewarded = {Fill::NoFill};
    panel = Open(nofill);
    ASSERT_NE(panel, nullptr);
    panel->OnClickWatch();
    ASSERT_TRUE(StepUntil([&] { return !panel->loading.Get()->IsActiveSelf(); }, 60 * 6));
    EXPECT_TRUE(TipShown());
    EXPECT_TRUE(panel->btnWatch.Get()->interactable);
    EXPECT_TRUE(panel->btnContinue.Get()->interactable);
    EXPECT_TRUE(panel->play.Get()->IsActiveSelf());
    EXPECT_NE(panel_.Get(), nullptr);
    EXPECT_EQ(watchEnds_, 0);

    // No network: the tip after 5 s of game time, not before.
    Fresh();
    localsdk::Settings off;
    off.init = false;
    panel = Open(off);
    ASSERT_NE(panel, nullptr);
    panel->OnClickWatch();
    Step(60 * 5 - 3);
    EXPECT_FALSE(TipShown());
    EXPECT_TRUE(panel->loading.Get()->IsActiveSelf());
    Step(6);
    EXPECT_TRUE(TipShown());
    EXPECT_FALSE(panel->loading.Get()->IsActiveSelf());
    EXPECT_TRUE(panel->btnWatch.Get()->interactable);
}

TEST_F(AdArrowTest, ContinueClosesThePanelBeforeOnQuitAndALaterAnswerChangesNothing) {
    AdArrow* panel = Open({});
    ASSERT_NE(panel, nullptr);
    bool goneAtQuit = false;
    panel->OnQuit = [this, &goneAtQuit] {
        ++quits_;
        goneAtQuit = !panel_.Get();
    };
    panel->OnClickWatch();
    panel->btnContinue.Get()->interactable = true;  // continue while the ad is asked for
    panel->btnContinue.Get()->Press();
    EXPECT_EQ(quits_, 1);
    EXPECT_TRUE(goneAtQuit);
    Step(60 * 8);
    EXPECT_EQ(watchEnds_, 0);
    EXPECT_EQ(quits_, 1);
    EXPECT_FALSE(TipShown());
}

}  // namespace
}  // namespace adtest
