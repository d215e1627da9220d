// The shoot panel's HUD widgets on a loaded level: the shot progress ring, the cancel labels and
// hint, the wind indicator's appearance and removal, and the magazine corner's first reading.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <fmt/format.h>
#include "battle/match/ShootMediator.h"
#include "battle/view/ShootView.h"
#include "data/progress/PlayerProxy.h"

#include "engine/core/Math.h"
#include "engine/events/ListenerHandle.h"
#include "engine/events/Messenger.h"
#include "engine/scene/Events.h"
#include "frame/mvc/MediatorPlug.h"
#include "shooting/hud/CancelShootCtrl.h"
#include "shooting/hud/MagazineClipController.h"
#include "shooting/hud/UIProgressTip.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/wind/UIWind_Indicator.h"
#include "shooting/wind/WindManager.h"
#include "src/battle/view/LoadedLevelFixture.h"
#include "ui/UIManager.h"

namespace {

// Works on the view that the base fixture loads. Its helpers read the ring from outside, by dot
// alpha and by the active flag of the ring's parent, so the tests check what the player would see.
class ShootHudTest : public battletest::LoadedLevelTest {
protected:
    // The guide flag is static and outlives the test. Without this reset, a test that turns it on
    // would change the ring's behaviour in whichever test runs next.
    void TearDown() override {
        UIManager::isGuideVersion = false;
        LoadedLevelTest::TearDown();
    }
    UIProgressTip& Tip() const { return *view->uiProgressTip.Get(); }
    // Counts dots with an alpha of exactly 1. A half-faded dot would count as dark, so the tests
    // rely on dots switching fully on or off.
    int Lit() const {
        int n = 0;
        for (const auto& h : Tip().pointList)
            n += h.Get()->color.w == 1.0f;
        return n;
    }
    bool RingShown() const { return Tip().parentTrans.Get()->IsActiveSelf(); }
};

TEST_F(ShootHudTest, TheRingFillsOverThePreparationOnlyInTheGuideEdition) {
    UIProgressTip& tip = Tip();
    // Twelve dots on a full circle are 30 degrees apart. The first dot is at index 0, so copy 2,
    // counting copies from 0, is at index 3: three steps of -30 give -90, which reads back as 270.
    ASSERT_EQ(tip.pointList.size(), 12u) << "the first dot and its eleven copies";
    EXPECT_FLOAT_EQ(km::math::EulerAngles(tip.pointList[3].Get()->GetTransform().GetLocalRotation()).z,
                    270.0f)
        << "copy 2 is turned by -90 degrees";

    tip.OnPrepareShoot(1.0f);
    EXPECT_FALSE(RingShown()) << "guide edition off";
    UIManager::isGuideVersion = true;
    // The guide edition is on from here, so the level alone keeps the ring shut. The next case
    // goes back to level 3 and raises the best level instead, to test that condition by itself.
    view->Player()->choosenFieldID = 4;
    tip.OnPrepareShoot(1.0f);
    EXPECT_FALSE(RingShown()) << "level 4";
    view->Player()->choosenFieldID = 3;
    tip.maxValue = 4;
    tip.OnPrepareShoot(1.0f);
    EXPECT_FALSE(RingShown()) << "best level 4";
    // Back to a best level that lets the ring open; the cases below need it.
    tip.maxValue = 0;

    struct Case {
        float length;
        int frames;
        int lit;
    };
    // Every length fills the whole ring by its end (the count is ceiling(12 x timer / length)).
    const Case cases[] = {{1.0f, 1, 1},  {1.0f, 6, 2},    {1.0f, 30, 6},  {1.0f, 59, 12},
                          {2.0f, 60, 6}, {2.0f, 119, 12}, {0.75f, 44, 12}};
    // A frame is 1/60 s. For 1 s at frame 6 the timer is 0.1, 12 x 0.1 / 1 = 1.2, and rounding up
    // lights 2 dots. For 0.75 s at frame 44 it is 11.73, so all 12 are lit one frame before the
    // end.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " s, frame " << c.frames);
        tip.OnPrepareShoot(c.length);
        EXPECT_TRUE(RingShown());
        Step(c.frames);
        EXPECT_EQ(Lit(), c.lit);
        // Clears the ring so that the next length starts from zero and not on top of this one's
        // dots.
        tip.OnReset();
    }
    tip.OnPrepareShoot(1.0f);
    Step(60);
    EXPECT_EQ(Lit(), 0) << "the end resets the ring";
    EXPECT_FALSE(RingShown());

    // NaN fails every ordered comparison, so a plain "length <= 0" check would let it through and
    // the count would then be computed from NaN.
    for (float length : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(length);
        tip.OnPrepareShoot(length);
        EXPECT_FALSE(RingShown()) << "no length: reset at once";
        EXPECT_FALSE(tip.startTiming);
        Step(2);
        EXPECT_EQ(Lit(), 0);
    }
}

TEST_F(ShootHudTest, ACancelDarkensTheLitDotsFromTheLastWithinATenthOfASecond) {
    UIManager::isGuideVersion = true;
    UIProgressTip& tip = Tip();
    tip.OnPrepareShoot(1.0f);
    Step(30);
    ASSERT_EQ(Lit(), 6);
    // Six dots are lit at half of the preparation. Three frames are 0.05 s, half of the tenth of a
    // second, so three remain; four more frames pass 0.1 s and the ring is dark and hidden.
    tip.OnCancelPrepare();
    Step(3);
    EXPECT_EQ(Lit(), 3);
    EXPECT_EQ(tip.pointList[0].Get()->color.w, 1.0f) << "the first dots stay lit longest";
    EXPECT_EQ(tip.pointList[5].Get()->color.w, 0.0f);
    EXPECT_TRUE(RingShown());
    Step(4);
    EXPECT_EQ(Lit(), 0);
    EXPECT_FALSE(RingShown());

    UIManager::isGuideVersion = false;
    // Set by hand, because with the guide edition off a preparation would not start the timing.
    // The flag surviving shows that the cancel returned before its reset.
    tip.startTiming = true;
    tip.OnCancelPrepare();
    EXPECT_TRUE(tip.startTiming) << "shut, a cancel changes nothing";
}

TEST_F(ShootHudTest, TheCancelAreasReadCancelAndShowTheHintWhileTheFingerIsOnThem) {
    ASSERT_NE(view->cancleAndroid.Get(), nullptr);
    km::GameObject* android = view->cancleAndroid.Get()->GetGameObject();
    android->SetActive(true);
    Step(1);
    auto* ctrl = android->GetComponent<CancelShootCtrl>();
    ASSERT_NE(ctrl, nullptr);
    for (const auto* h : {&ctrl->cancelAndroid, &ctrl->cancelIOS, &ctrl->cancelTipsTxt})
        EXPECT_EQ(h->Get()->GetText(), "CANCEL");
    km::GameObject* tips = ctrl->cancelTips.Get();
    const km::PointerEvent e{};
    using Hook = void (CancelShootCtrl::*)(const km::PointerEvent&);
    // The first pair spells out its type and the braced ones take theirs from it. Showing and
    // hiding hooks alternate, so each check needs a real change from the state the previous hook
    // left.
    for (const auto& [hook, shown] : {std::pair<Hook, bool>{&CancelShootCtrl::OnPointerDown, true},
                                      {&CancelShootCtrl::OnPointerUp, false},
                                      {&CancelShootCtrl::OnPointerEnter, true},
                                      {&CancelShootCtrl::OnPointerExit, false}}) {
        (ctrl->*hook)(e);
        EXPECT_EQ(tips->IsActiveSelf(), shown);
    }
}

TEST_F(ShootHudTest, ANewWindAppearsAndParksAndARemovalWaitsForIt) {
    UIWind_Indicator* wind = view->windUI.Get();
    ASSERT_NE(wind, nullptr);
    km::GameObject* obj = wind->GetGameObject();
    EXPECT_FALSE(obj->IsActiveSelf());
    // Both vectors have a length of 0.005, below the threshold, so the indicator stays hidden.
    wind->showWindUI(glm::vec3(0.005f, 0, 0), glm::vec3(0.005f, 0, 0));
    EXPECT_FALSE(obj->IsActiveSelf()) << "a buffed wind of 0.01 or less changes nothing";

    // Strength 10 with a resistance of 0.2, blowing to the right.
    wind->showWindUI(glm::vec3(1.0f, 0, 0), glm::vec3(0.8f, 0, 0));
    EXPECT_TRUE(obj->IsActiveSelf());
    EXPECT_EQ(wind->txt_WindNum.Get()->GetText(), "0.8");
    EXPECT_EQ(wind->windChange.Get()->GetText(), "0.2");
    EXPECT_EQ(wind->mState, UIWind_Indicator::UIState::ChangeWind);
    int skillButtons = 0;
    // Declared after the counter, so it is destroyed before the counter that its lambda refers to.
    const km::Subscription heard(km::Messenger::AddListener<>("ON_SHOW_SKILL_BTN", [&] { ++skillButtons; }));
    wind->DisableWind();
    EXPECT_EQ(wind->mState, UIWind_Indicator::UIState::ChangeWind) << "refused while the wind appears";

    // Frame by frame: when the fade-in starts (scale 0.2), then the moments of its steps.
    const km::Transform& t = obj->GetTransform();
    const km::Transform& arrow = wind->img_Indicator.Get()->GetTransform();
    const glm::vec3 home = wind->anchorInd.Get()->GetTransform().GetPosition();
    const auto near = [](float a, float b) { return std::abs(a - b) < 1e-4f; };
    // Each variable holds the first frame on which its moment was seen, with -1 for not yet. The
    // 150 frames are 2.5 s, enough for the last checked step at 1.6 s after the start.
    int start = -1, big = -1, normal = -1, arrived = -1, skill = -1, fading = -1, parked = -1;
    for (int f = 1; f <= 150; ++f) {
        Step(1);
        const float s = t.GetLocalScale().x;
        // The order of these checks matters. The scale passes 1 on its way up to 1.1, so the
        // settled size is looked for only after the peak, and the fade-out only after that.
        if (start < 0 && near(s, 0.2f)) start = f;
        if (start >= 0 && big < 0 && near(s, 1.1f)) big = f;
        if (big >= 0 && normal < 0 && near(s, 1.0f)) normal = f;
        // Waits for the start too, since an arrow already at home before the fade-in would
        // otherwise count as arrived.
        if (arrived < 0 && glm::length(arrow.GetPosition() - home) < 1e-4f && start >= 0) arrived = f;
        if (skill < 0 && skillButtons == 1) skill = f;
        if (normal >= 0 && fading < 0 && s < 0.999f) fading = f;
        if (parked < 0 && wind->mState == UIWind_Indicator::UIState::None) parked = f;
    }
    ASSERT_GE(start, 0);
    // Moments are measured from the start of the fade-in, so the wait before it does not matter.
    // At 60 frames a second 0.2 s is 12 frames; 1.6 s is frame 96, and the first smaller scale
    // shows one frame later, at 97.
    EXPECT_EQ(big - start, 12) << "1.1 at 0.2 s";
    EXPECT_EQ(normal - start, 18) << "1 at 0.3 s";
    EXPECT_EQ(arrived - start, 48) << "the arrow home at 0.8 s";
    EXPECT_EQ(skill - start, 90) << "the skill buttons at 1.5 s";
    EXPECT_EQ(fading - start, 97) << "the fade-out from 1.6 s";
    EXPECT_GT(parked, fading);
    EXPECT_NEAR(t.GetLocalScale().x, 0.5f, 1e-4f);
    EXPECT_NEAR(glm::length(t.GetPosition() - wind->anchor.Get()->GetTransform().GetPosition()), 0.0f, 1e-5f);
    // Pointing right: the arrow is turned by -90 - 180 degrees about z.
    EXPECT_NEAR(km::math::EulerAngles(arrow.GetLocalRotation()).z, 90.0f, 1e-3f);

    // The same call that was refused earlier is accepted now, because the indicator has parked and
    // its state is None again.
    wind->DisableWind();
    EXPECT_EQ(wind->mState, UIWind_Indicator::UIState::DisableWind);
    // Twelve frames for the move, sixty for the clip and two to spare.
    Step(12 + 60 + 2);
    EXPECT_EQ(wind->mState, UIWind_Indicator::UIState::None) << "after the move and the clip";
    EXPECT_NEAR(glm::length(t.GetPosition() - wind->anchor.Get()->GetTransform().GetPosition()), 0.0f, 1e-5f);

    wind->showWindUI(glm::vec3(0, 0.5f, 0), glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(wind->txt_WindNum.Get()->GetText(), "0.5");
    EXPECT_EQ(wind->windChange.Get()->GetText(), "0.0") << "no resistance";
}

TEST_F(ShootHudTest, TheMagazineCornerStartsWithTheMatchsShots) {
    MagazineClipController* clip = view->clipController.Get();
    ASSERT_NE(clip, nullptr);
    // No shot has been fired yet, so the remaining count equals the full allowance.
    const auto player = view->Player();
    EXPECT_EQ(clip->text_Rifle.Get()->GetText(), fmt::format("x {}", player->initedArrowCnt));
    EXPECT_TRUE(clip->rifleBullets.Get()->IsActiveSelf());
    EXPECT_FALSE(clip->shotGunBullets.Get()->IsActiveSelf());
}

}  // namespace
