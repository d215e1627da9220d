// The wave HUD of the shoot-root panel on waves made in code: rings of the built content in a
// manager without a match, "UICamera" a scripted camera at the origin looking along +z. The
// counter, the markers, the signs' slide (start delay, pause, speed change, arrival), the count
// of a target reported once or many times, the edge arrows and the game over.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/ui/hud/HudFixture.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetObject.h"
#include "ui/hud/TargetItemUI.h"
#include "ui/hud/TargetStateContrlUI.h"

namespace hudtest {
namespace {

// Builds waves of rings by hand, passes them to the wave HUD and steps simulated time to watch its
// counter, signs and edge arrows. Rings have to be added before OnWaveInit, which makes the
// markers for the targets of the given round; a ring added later has none. The counter shows
// targets left over the total and falls when a target is hit or when its sign reaches the end
// mark, once for each target. The manager owns the rings, so the raw pointers held by the tests
// depend on it.
constexpr float kWidth = 1080.0f;
constexpr float kHeight = 1920.0f;
// The signs' local x at the two marks. A sign covers 600 units in the 4 s of the slide at speed 1,
// which is 150 units a second.
constexpr float kStartX = -300.0f;
constexpr float kEndX = 300.0f;
// The movement clip of the rings ("range_slide_4s", looping) at speed 1.
constexpr double kSlide = 4.0;

class WaveHudTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        km::GameObject* cam = km::GameObject::Create("UICamera");
        camera = cam->AddComponent<km::Camera>();
        mgr = TargetManager::Instance(nullptr);
        Panel();
        km::GameObject* state = Find("TargetState");
        // The object is switched on by hand, so the tests do not depend on the state it has in a
        // new panel.
        state->SetActive(true);
        hud = state->GetComponent<TargetStateContrlUI>();
    }
    void TearDown() override {
        // The fixture gives up its hold on the manager before the base class tears down the rest.
        mgr.reset();
        HudTest::TearDown();
    }

    // A ring of `round` at `pos`, moving on the slide clip (or standing without one) after
    // `delay` seconds.
    TargetObject* Ring(int id, float delay, const glm::vec3& pos = {0, 0, 40}, bool moving = true,
                       int round = 1) {
        corvane::TargetDataDefine row;
        row.ID = id;
        row.ResourceName = "target_ring";
        row.Attrib = 2;
        row.Life = 1;
        // An empty clip name makes a standing ring, whose sign never leaves the start mark.
        row.CtrlAniFileName = moving ? "range_slide_4s" : "";
        row.CtrlAniStartDelay = delay;
        row.CtrlAniSpeed = 1.0f;
        row.Scale = 1.0f;
        km::GameObject* go = nullptr;
        auto t = TargetObject::GetTarget(nullptr, round, nullptr, row, nullptr, "", mgr.get(), go);
        if (!t) return nullptr;
        // Set by hand, since the counter is meant for real targets and no match sets up these
        // rings.
        t->isRealTarget = true;
        if (go) go->GetTransform().SetPosition(pos);
        // Ownership moves to the manager; the caller gets a plain pointer for looking up the
        // marker and reporting hits.
        return mgr->AddTarget(round, std::move(t));
    }
    std::string Count() const { return hud->targetCount.Get()->GetText(); }
    TargetItemUI& Marker(TargetObject* t) const {
        TargetItemUI* m = hud->MarkerOf(t);
        EXPECT_NE(m, nullptr);
        return *m;
    }
    static km::GameObject* Sign(TargetItemUI& m) { return m.signSlider.Get(); }
    static float SignX(TargetItemUI& m) { return Sign(m)->GetTransform().GetLocalPosition().x; }
    static bool SignShown(TargetItemUI& m) { return Sign(m)->IsActiveSelf(); }
    // An arrow is hidden by disabling its image, while a sign is hidden by deactivating its
    // object, so the two are read differently.
    static bool ArrowShown(TargetItemUI& m) { return m.mImage.Get()->IsEnabled(); }

    km::Camera* camera = nullptr;
    std::shared_ptr<TargetManager> mgr;
    TargetStateContrlUI* hud = nullptr;
};

TEST_F(WaveHudTest, AWaveCountsItsRealTargetsAndMarksEachOneNumberedAtTheStartMark) {
    struct Case {
        int rings;
        const char* count;
    };
    for (const Case c : {Case{0, "0/0"}, Case{3, "3/3"}}) {
        SCOPED_TRACE(c.rings);
        // A new manager drops the rings of the case before, while the HUD stays the same and has
        // to replace its markers itself.
        mgr = TargetManager::Instance(nullptr);
        std::vector<TargetObject*> wave;
        for (int i = 0; i < c.rings; ++i)
            wave.push_back(Ring(9001 + i, 1.0f));
        // This ring must not enter the count of round 1. It serves below as the only target of
        // round 0.
        Ring(9100, 0.0f, {0, 0, 40}, true, 0);  // another round
        hud->OnWaveInit(mgr.get(), 1);
        EXPECT_EQ(Count(), c.count);
        ASSERT_EQ(hud->dicTargetSign.size(), wave.size());
        // The slider also holds the two marks, so they are taken off before comparing.
        EXPECT_EQ(hud->slider.Get()->GetTransform().GetChildCount() - 2, c.rings) << "signs beside the marks";
        for (size_t i = 0; i < wave.size(); ++i) {
            TargetItemUI& m = Marker(wave[i]);
            EXPECT_EQ(m.sequenceTxt.Get()->GetText(), std::to_string(i + 1));
            EXPECT_FALSE(m.sequenceTxt.Get()->IsEnabled());
            EXPECT_FALSE(ArrowShown(m));
            EXPECT_FALSE(SignShown(m));
            EXPECT_FLOAT_EQ(SignX(m), kStartX);
        }
    }
    // The next wave replaces the markers.
    Step(1);
    EXPECT_EQ(hud->slider.Get()->GetTransform().GetChildCount(), 2 + 3);
    hud->OnWaveInit(mgr.get(), 0);
    // One step lets the replaced signs leave the slider before its children are counted.
    Step(1);
    EXPECT_EQ(Count(), "1/1");
    EXPECT_EQ(hud->slider.Get()->GetTransform().GetChildCount(), 2 + 1);
}

TEST_F(WaveHudTest, AHitLowersTheCountAtOnceAndTheOthersCountWhenTheirSignsArrive) {
    TargetObject* a = Ring(9001, 0.0f);
    TargetObject* b = Ring(9002, 0.0f);
    TargetObject* c = Ring(9003, 0.0f);
    // With no movement clip this ring cannot arrive, so it is the one still counted at the end.
    TargetObject* still = Ring(9004, 0.0f, {0, 0, 40}, false);
    hud->OnWaveInit(mgr.get(), 1);
    EXPECT_EQ(Count(), "4/4");
    StepFor(kSlide / 2);
    EXPECT_TRUE(SignShown(Marker(a)));
    // After 2 of 4 s the sign has covered 300 of its 600 units, from -300 to 0. The tolerance of
    // 20 units is about 0.13 s of travel.
    EXPECT_NEAR(SignX(Marker(a)), 0.0f, 20.0f) << "half way";
    hud->OnTargetDie(a);
    EXPECT_EQ(Count(), "3/4");
    EXPECT_FALSE(SignShown(Marker(a)));
    const float bx = SignX(Marker(b));
    StepFor(0.5);
    EXPECT_GT(SignX(Marker(b)), bx) << "the others keep sliding";
    EXPECT_TRUE(SignShown(Marker(c)));
    // This stops at 3.9 s, just before the signs arrive, and the 0.2 s below passes the 4 s mark.
    StepFor(kSlide / 2 - 0.5 - 0.1);
    EXPECT_EQ(Count(), "3/4");
    StepFor(0.2);
    // Four targets less the one hit and the two that arrived leave one.
    EXPECT_EQ(Count(), "1/4") << "b and c ran their whole path";
    EXPECT_FALSE(SignShown(Marker(b)));
    EXPECT_FALSE(SignShown(Marker(c)));
    // A target without a movement clip keeps its sign at the start mark.
    StepFor(2.0);
    EXPECT_TRUE(SignShown(Marker(still)));
    EXPECT_FLOAT_EQ(SignX(Marker(still)), kStartX);
    EXPECT_EQ(Count(), "1/4");
}

TEST_F(WaveHudTest, ATargetCountsOnceHoweverOftenItIsReportedAndHitEarlyItsSignStaysHidden) {
    TargetObject* pellets = Ring(9001, 0.0f);
    TargetObject* early = Ring(9002, 1.0f);
    Ring(9003, 0.0f);
    hud->OnWaveInit(mgr.get(), 1);
    StepFor(0.5);
    // One shot's two pellets, then the next shot.
    hud->OnTargetDie(pellets);
    // The repeated reports come both in the same frame and 0.2 s later, so a target has to stay
    // marked as counted.
    hud->OnTargetDie(pellets);
    EXPECT_EQ(Count(), "2/3");
    StepFor(0.2);
    hud->OnTargetDie(pellets);
    EXPECT_EQ(Count(), "2/3");
    // Hit before its 1-s start delay.
    hud->OnTargetDie(early);
    EXPECT_EQ(Count(), "1/3");
    // The time is now 1.7 s, past the early ring's 1-s delay, so a slide still pending would have
    // shown its sign.
    StepFor(1.0);
    EXPECT_FALSE(SignShown(Marker(early))) << "the pending slide was dropped";
    // At 5.7 s the early ring's own slide would also have ended, at 1 + 4 = 5 s, and an arrival
    // would have counted it a second time.
    StepFor(kSlide);
    EXPECT_FALSE(SignShown(Marker(early)));
    EXPECT_EQ(Count(), "0/3") << "the third arrived; the early one is not counted again";
    hud->OnTargetDie(nullptr);
    // Added after the wave was set up, this ring has no marker, so reporting it changes nothing,
    // like the null before it.
    hud->OnTargetDie(Ring(9050, 0.0f));  // no marker
    EXPECT_EQ(Count(), "0/3");
}

TEST_F(WaveHudTest, APauseBeforeTheStartDelayEndsStartsTheSlideThatMuchLater) {
    // The place far to the left keeps the ring out of view, so that its arrow can show.
    TargetObject* t = Ring(9001, 1.0f, {-100, 0, 40});  // out of view
    hud->OnWaveInit(mgr.get(), 1);
    StepFor(0.5);
    hud->OnPauseOrStart(true);
    // Half of the 1-s delay has run before the pause. The 2 s held here move the start of the
    // slide from 1 s to 3 s, while the arrow, which waits for the same delay, still appears.
    StepFor(2.0);
    EXPECT_TRUE(ArrowShown(Marker(t))) << "the arrow's delay is not held";
    hud->OnPauseOrStart(false);
    StepFor(0.4);
    EXPECT_FALSE(SignShown(Marker(t))) << "2.9 s in";
    StepFor(0.2);
    EXPECT_TRUE(SignShown(Marker(t))) << "3.1 s in";
    // A pause during the slide holds the sign.
    StepFor(1.0);
    hud->OnPauseOrStart(true);
    const float x = SignX(Marker(t));
    StepFor(1.0);
    // Exact equality: a held sign must not creep at all.
    EXPECT_FLOAT_EQ(SignX(Marker(t)), x);
    hud->OnPauseOrStart(false);
    StepFor(0.5);
    EXPECT_GT(SignX(Marker(t)), x);
}

TEST_F(WaveHudTest, ASpeedChangeHalfWayChangesTheRemainingTimeByItsInverse) {
    for (const float ratio : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(ratio);
        mgr = TargetManager::Instance(nullptr);
        TargetObject* t = Ring(9001, 0.0f);
        hud->OnWaveInit(mgr.get(), 1);
        StepFor(kSlide / 2);
        // The ratio is set on the target first, and the HUD takes it up when told of the change.
        t->animSpeedRatio = ratio;
        hud->OnChangeTargetSpeed();
        // Half of the slide, 2 s, is left at speed 1. A ratio of 0.5 makes that 4 s, 1 leaves it
        // at 2 s, and 2 makes it 1 s.
        const double left = kSlide / 2 / ratio;
        StepFor(left - 0.15);
        EXPECT_EQ(Count(), "1/1");
        StepFor(0.3);
        EXPECT_EQ(Count(), "0/1");
        // The steps run 0.15 s past the arrival, yet the sign stands exactly on the end mark, so
        // it does not overshoot.
        EXPECT_FLOAT_EQ(SignX(Marker(t)), kEndX);
        // An arrived sign is left alone.
        hud->OnChangeTargetSpeed();
        EXPECT_EQ(Count(), "0/1");
    }
}

TEST_F(WaveHudTest, ArrowsStandAtTheEdgeOfTheirSideUntilTheTargetComesIntoView) {
    TargetObject* left = Ring(9001, 0.0f, {-100, 3, 40}, false);
    TargetObject* right = Ring(9002, 0.0f, {100, -2, 40}, false);
    TargetObject* entering = Ring(9003, 0.0f, {100, 0, 40}, false);
    // The arrow waits for the start delay even though this ring has no movement clip.
    TargetObject* late = Ring(9004, 1.0f, {-100, 0, 40}, false);
    hud->OnWaveInit(mgr.get(), 1);
    Step(3);
    // The expected height comes from the target's arrow root as the camera sees it, not from the
    // position given to Ring().
    const auto viewY = [this](TargetObject* t) {
        return camera->WorldToViewportPoint(t->m_transArrowRoot.Get()->GetTransform().GetPosition()).y;
    };
    const auto local = [this](TargetObject* t) {
        return Marker(t).GetGameObject()->GetTransform().GetLocalPosition();
    };
    const auto turned = [this](TargetObject* t) {
        const glm::quat r = Marker(t).GetGameObject()->GetTransform().GetLocalRotation();
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped.
        return std::abs(glm::dot(r, km::math::Euler(0, 180, 0))) > 0.999f;
    };
    ASSERT_TRUE(ArrowShown(Marker(left)));
    EXPECT_TRUE(Marker(left).sequenceTxt.Get()->IsEnabled());
    EXPECT_FLOAT_EQ(local(left).x, -kWidth / 2);
    // The viewport height runs from 0 to 1 and the marker's origin is the screen's middle: a value
    // of 0.6 would give 0.1 * 1920 = 192.
    EXPECT_NEAR(local(left).y, (viewY(left) - 0.5f) * kHeight, 1e-3);
    EXPECT_FALSE(turned(left));
    EXPECT_FLOAT_EQ(local(right).x, kWidth / 2);
    EXPECT_NEAR(local(right).y, (viewY(right) - 0.5f) * kHeight, 1e-3);
    EXPECT_TRUE(turned(right));
    EXPECT_FALSE(ArrowShown(Marker(late))) << "before its delay";
    // The entering one comes into view and loses its arrow for good.
    entering->m_objShape.Get()->GetTransform().SetPosition({0, 0, 40});
    Step(1);
    EXPECT_FALSE(ArrowShown(Marker(entering)));
    EXPECT_FALSE(Marker(entering).isEnable);
    EXPECT_FLOAT_EQ(Marker(entering).GetGameObject()->GetTransform().GetPosition().x, kWidth / 2);
    entering->m_objShape.Get()->GetTransform().SetPosition({100, 0, 40});
    // The ring is out of view again, but its marker was disabled for good when it came into view,
    // so no arrow returns.
    Step(3);
    EXPECT_FALSE(ArrowShown(Marker(entering)));
    // Game over hides the arrows, also one whose delay is still running, and keeps the signs.
    hud->OnGameOver();
    // Only a few frames have passed so far, so the late ring's 1-s delay runs out during this
    // wait, after the game over.
    StepFor(1.5);
    for (TargetObject* t : {left, right, entering, late}) {
        EXPECT_FALSE(ArrowShown(Marker(t)));
        EXPECT_FALSE(Marker(t).sequenceTxt.Get()->IsEnabled());
        EXPECT_TRUE(SignShown(Marker(t)));
    }
}

TEST_F(WaveHudTest, TheWaveClipFreezesWhilePausedAndTheTapHintPlaysItsTwoClips) {
    km::ClipPlayer* ani = hud->goAni.Get();
    ASSERT_NE(ani, nullptr);
    EXPECT_FLOAT_EQ(hud->ReadyTime(), 1.0f);
    // Pausing a clip that is not playing must leave its speed at 1, or the next play would start
    // frozen.
    hud->PauseReadyAni(true);
    EXPECT_FLOAT_EQ(ani->GetState(TargetStateContrlUI::kReadyClip)->Speed(), 1.0f) << "not playing";
    hud->PlayReadyAni();
    StepFor(0.3);
    hud->PauseReadyAni(true);
    const double at = ani->GetState(TargetStateContrlUI::kReadyClip)->Time();
    StepFor(1.0);
    // The clip's time stands still through the second, yet it still counts as playing, so a paused
    // clip is not a stopped one.
    EXPECT_DOUBLE_EQ(ani->GetState(TargetStateContrlUI::kReadyClip)->Time(), at);
    EXPECT_TRUE(ani->IsPlaying(TargetStateContrlUI::kReadyClip));
    hud->PauseReadyAni(false);
    // About 0.7 s of the 1-s clip is left after the pause, so one more second ends it.
    StepFor(1.0);
    EXPECT_FALSE(ani->IsPlaying(TargetStateContrlUI::kReadyClip));

    hud->ShowOrHideTapTips(true);
    km::ClipPlayer* tap = hud->tapAni.Get();
    EXPECT_TRUE(hud->tapTips.Get()->IsActiveSelf());
    EXPECT_TRUE(tap->IsPlaying(TargetStateContrlUI::kTapEnterClip));
    // Going just past the enter clip's length shows that the second clip follows by itself.
    StepFor(tap->GetStateLength(TargetStateContrlUI::kTapEnterClip) + 0.1);
    EXPECT_TRUE(tap->IsPlaying(TargetStateContrlUI::kTapClip));
    hud->ShowOrHideTapTips(false);
    EXPECT_FALSE(hud->tapTips.Get()->IsActiveSelf());
}

}  // namespace
}  // namespace hudtest
