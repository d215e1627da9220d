// The crosshairs as shipped: the crosshair object of the weapon templates (its state clips and
// the shotgun's hit magnifier) and the machine-gun monitor of the shooting rig (colours, spread,
// rest layout, visibility).
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/loop/FrameLoop.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "shooting/crosshair/CrosshairObject.h"
#include "shooting/crosshair/CrosshairsMonitor.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/shooter/Shooter.h"
#include "shooting/tuning/GamePredata.h"
#include "src/frame/FrameFixture.h"

namespace {

using A = Bow_Anim;

// The marks' colours are compared with EXPECT_EQ, without a tolerance. This works because each
// component is 0 or 1, which a float holds exactly.
constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kGreen{0, 1, 0, 1};
constexpr glm::vec4 kRed{1, 0, 0, 1};
constexpr glm::vec4 kBlue{0, 0, 1, 1};

// Loads real prefabs instead of hand-made objects, so these tests also depend on the content: clip
// names, child names and the components on each prefab.
class CrosshairTest : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        km::Resources::SetRoot(std::string(KM_SOURCE_DIR) + "/content/resources");
        // The value differs from 1 on purpose: the step table below can then tell clips played at
        // the preparation speed (idle, pull and shoot at 1.5) from the hit clip, which plays at 1.
        GamePredata::Instance().ShootingPreparationSpeed = 1.5f;
    }
    // Gives null when the template does not load, so callers assert on the result before they use
    // it.
    static km::GameObject* Make(const char* path) {
        const auto t = km::Resources::Load<km::Template>(path);
        return t ? km::Instantiate(*t) : nullptr;
    }
    // Time advances by a fixed 1/60 s per frame, which makes every wait a frame count: 60 frames
    // are one second.
    static void Frames(int n = 1) { km::FrameLoop::Step(n, 1.0 / 60.0); }
};

TEST_F(CrosshairTest, TheCrosshairPlaysTheClipOfANewStateAndShowsTheMagnifierOnlyAfterAHit) {
    km::GameObject* obj = Make("Prefabs/Crosshairs/Crosshair_Shotgun");
    ASSERT_NE(obj, nullptr);
    auto* c = obj->GetComponent<CrosshairObject>();
    ASSERT_NE(c, nullptr);
    km::ClipPlayer* anim = c->m_anim.Get();
    ASSERT_NE(anim, nullptr);
    km::GameObject* magnify = c->hitMagnify.Get();
    ASSERT_NE(magnify, nullptr);
    EXPECT_NE(obj->GetTransform().Find("cross_center"), nullptr);
    Frames(1);
    EXPECT_EQ(c->mCurStatus, A::intro) << "once started";

    // One request and what must hold right after it. The rows are not independent: each starts
    // from the state and magnifier visibility the row before it left, so reordering them changes
    // the expected values.
    struct Step {
        A request;
        const char* plays;  // "" for nothing
        float speed;
        bool magnifier;
    };
    // The first row repeats the intro state reached at the start, so nothing plays, and the second
    // idle is silent for the same reason. A hit shows the magnifier; end, stand and fastShoot then
    // start no clip and leave it visible, until pull starts its own clip and hides it.
    const Step steps[] = {
        {A::intro, "", 0, false},         {A::shake, "", 0, false},    {A::idle, "idle", 1.5f, false},
        {A::idle, "", 0, false},          {A::hit, "hit", 1, true},    {A::end, "", 0, true},
        {A::stand, "", 0, true},          {A::fastShoot, "", 0, true}, {A::pull, "pull", 1.5f, false},
        {A::shoot, "shoot", 1.5f, false}, {A::hit, "hit", 1, true},    {A::idle, "idle", 1.5f, false},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(testing::Message() << i << " " << BowAnimName(s.request));
        // Without this stop, the clip of an earlier row could still be running, and the check that
        // a silent request plays nothing would fail.
        anim->Stop();
        c->PlayAnim(s.request);
        EXPECT_EQ(c->mCurStatus, s.request);
        if (*s.plays) {
            EXPECT_TRUE(anim->IsPlaying(s.plays));
            EXPECT_EQ(anim->GetState(s.plays)->Speed(), s.speed);
        } else {
            EXPECT_FALSE(anim->IsPlaying());
        }
        EXPECT_EQ(magnify->IsActiveSelf(), s.magnifier);
    }

    // The table ends in idle, where another PlayAnim(idle) would be a silent repeat.
    // OnChangeShotGun must start the idle clip even so.
    anim->Stop();
    c->OnChangeShotGun();
    EXPECT_TRUE(anim->IsPlaying("idle"));
    EXPECT_EQ(c->mCurStatus, A::idle);
}

TEST_F(CrosshairTest, WithoutAMagnifierAHitPlaysItsClipAndTheMachineGunFormWaitsForIdle) {
    km::GameObject* obj = Make("Prefabs/Crosshairs/Crosshair_Rifle");
    ASSERT_NE(obj, nullptr);
    auto* c = obj->GetComponent<CrosshairObject>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->hitMagnify.IsNull());
    km::ClipPlayer* anim = c->m_anim.Get();
    Frames(1);
    c->PlayAnim(A::hit);
    EXPECT_TRUE(anim->IsPlaying("hit"));

    // Unlike PlayAnim, this form takes the clip speed as an argument, as the 2.5 passed with shoot
    // shows further down.
    c->PlayAnimWithMachinegun(A::pull, 1);
    EXPECT_TRUE(anim->IsPlaying("pull"));
    // State and clip part ways here: the request is recorded in mCurStatus although the pull clip
    // keeps running.
    c->PlayAnimWithMachinegun(A::idle, 1);
    EXPECT_FALSE(anim->IsPlaying("idle")) << "the pull clip is still playing";
    EXPECT_EQ(c->mCurStatus, A::idle);
    // Idle alone waits for a running clip; end takes over at once. It also moves the state away
    // from idle, so the idle request after the stop counts as a new one.
    c->PlayAnimWithMachinegun(A::end, 1);
    EXPECT_TRUE(anim->IsPlaying("end"));
    anim->Stop();
    c->PlayAnimWithMachinegun(A::idle, 1);
    EXPECT_TRUE(anim->IsPlaying("idle")) << "the end clip has stopped";
    c->PlayAnimWithMachinegun(A::shoot, 2.5f);
    EXPECT_TRUE(anim->IsPlaying("shoot"));
    EXPECT_EQ(anim->GetState("shoot")->Speed(), 2.5f);
    anim->Stop();
    // The first shake is a new state and the second a repeat, and neither may start a clip.
    c->PlayAnimWithMachinegun(A::shake, 1);
    c->PlayAnimWithMachinegun(A::shake, 1);
    EXPECT_FALSE(anim->IsPlaying());
    c->PlayAnimWithMachinegun(A::stand, 1);
    EXPECT_TRUE(anim->IsPlaying("stand"));
}

// Adds the shooting rig with two monitors: m, the one the Shooter refers to, and variant, a second
// one without a bottom mark. Both pointers are borrowed from components of the rig, so they are
// good only while the rig exists.
class MonitorTest : public CrosshairTest {
protected:
    void SetUp() override {
        CrosshairTest::SetUp();
        rig = Make("UnPack/ShootScene");
        ASSERT_NE(rig, nullptr);
        m = rig->GetComponent<Shooter>()->crossHairMonitor.Get();
        ASSERT_NE(m, nullptr);
        km::Transform* v = rig->GetTransform().Find("CrosshairCanvas/CrosshairsMonitorNoBottom");
        ASSERT_NE(v, nullptr);
        variant = v->GetGameObject()->GetComponent<CrosshairsMonitor>();
        ASSERT_NE(variant, nullptr);
    }
    static glm::vec2 At(const km::Handle<km::Image>& image) {
        return glm::vec2(image.Get()->GetTransform().GetLocalPosition());
    }
    static glm::vec4 Colour(const km::Handle<km::Image>& image) { return image.Get()->color; }

    km::GameObject* rig = nullptr;
    CrosshairsMonitor* m = nullptr;
    CrosshairsMonitor* variant = nullptr;
};

TEST_F(MonitorTest, AColourReachesTheMarksOnlyThroughTheSpreadLoopOrTheRestLayout) {
    EXPECT_EQ(m->QuadrantSpreadDamping, 0.1f);
    EXPECT_EQ(m->CrossHairState(), CrosshairsMonitor::CrossHairStateType::Show);
    // The request changes CrosshairsColor at once, but the images keep their white, since nothing
    // has yet copied the colour to them.
    m->PlayAnimWithMachinegun(A::pull);
    EXPECT_EQ(m->CrosshairsColor, kGreen);
    Frames(2);
    EXPECT_EQ(Colour(m->m_CenterCrosshairsImage), kWhite) << "no loop before the first shot";
    EXPECT_EQ(Colour(m->m_LeftCrosshairsImage), kWhite);

    // Blue differs from the white the marks have so far, so the next checks can see whether the
    // colour was written.
    m->m_DefaultColor = kBlue;
    // Stand writes colour and positions within the call itself, which is why no frame is stepped
    // before the checks.
    m->PlayAnimWithMachinegun(A::stand);
    EXPECT_EQ(Colour(m->m_CenterCrosshairsImage), kBlue);
    EXPECT_EQ(Colour(m->m_BottomCrosshairsImage), kBlue);
    EXPECT_EQ(At(m->m_LeftCrosshairsImage), glm::vec2(-30, 0)) << "the rest layout has no offset";
    EXPECT_EQ(At(m->m_TopCrosshairsImage), glm::vec2(0, 30));
    EXPECT_EQ(At(m->m_RightCrosshairsImage), glm::vec2(30, 0));
    EXPECT_EQ(At(m->m_BottomCrosshairsImage), glm::vec2(0, -30));

    // A shot opens the spread to 40 and lets it close towards 0. While the loop runs, each mark
    // sits at 20 plus the spread from the centre, so a spread of 30 would put the left mark at x =
    // -50.
    m->PlayAnimWithMachinegun(A::shoot);
    EXPECT_EQ(m->m_CurrentCrosshairsSpread, 40.0f);
    EXPECT_FALSE(m->IsExpand);
    Frames(1);
    const float spread = m->m_CurrentCrosshairsSpread;
    EXPECT_LT(spread, 40.0f);
    EXPECT_GT(spread, 20.0f) << "closing over about 0.1 s";
    EXPECT_EQ(Colour(m->m_TopCrosshairsImage), kRed);
    EXPECT_NEAR(At(m->m_LeftCrosshairsImage).x, -(20 + spread), 1e-4f);
    EXPECT_NEAR(At(m->m_BottomCrosshairsImage).y, -(20 + spread), 1e-4f);
    // After a further second the spread is practically 0 and the marks rest at 20, closer in than
    // the 30 of the rest layout.
    Frames(60);
    EXPECT_NEAR(At(m->m_RightCrosshairsImage).x, 20, 1e-2f) << "closed in: the offset alone";
    m->PlayAnimWithMachinegun(A::end);
    Frames(1);
    EXPECT_EQ(Colour(m->m_CenterCrosshairsImage), kBlue) << "the loop, once started, runs every frame";
}

TEST_F(MonitorTest, AMonitorWithoutABottomMarkMovesThePresentOnesAndAZeroDampingSnaps) {
    EXPECT_TRUE(variant->m_BottomCrosshairsImage.IsNull());
    EXPECT_FALSE(variant->GetGameObject()->IsActiveSelf());
    variant->CrossHairState(CrosshairsMonitor::CrossHairStateType::Show);
    EXPECT_TRUE(variant->GetGameObject()->IsActiveSelf());
    // With zero damping one frame must take the spread from 40 to about 0, leaving the marks at
    // their offset of 20. The loop also has to cope with the null bottom image here.
    variant->QuadrantSpreadDamping = 0;
    variant->PlayAnimWithMachinegun(A::fastShoot);
    Frames(1);
    EXPECT_NEAR(variant->m_CurrentCrosshairsSpread, 0, 1e-2f) << "from 40 in one frame";
    EXPECT_NEAR(At(variant->m_LeftCrosshairsImage).x, -20, 1e-2f);
    EXPECT_NEAR(At(variant->m_TopCrosshairsImage).y, 20, 1e-2f);
    variant->PlayAnimWithMachinegun(A::stand);
    EXPECT_EQ(At(variant->m_RightCrosshairsImage), glm::vec2(30, 0));
    variant->CrossHairState(CrosshairsMonitor::CrossHairStateType::Hide);
    EXPECT_FALSE(variant->GetGameObject()->IsActiveSelf());
}

TEST_F(MonitorTest, AMachineGunsCrosshairRequestsGoToTheMonitor) {
    Shooter* s = rig->GetComponent<Shooter>();
    corvane::WeaponDefine row;
    row.id = 1000;
    row.weaponType = static_cast<int>(WeaponType::Machinegun);
    auto player = std::make_shared<PlayerInfo>();
    player->weapon(&row);
    s->mCurPlayer(player);
    // Set before InitCrosshairState, because the stand request made there takes its colour from
    // this field.
    m->m_DefaultColor = kBlue;
    s->InitCrosshairState();
    EXPECT_EQ(m->CrosshairsColor, kBlue) << "a machine-gun match starts at stand";
    EXPECT_EQ(Colour(m->m_CenterCrosshairsImage), kBlue);
    s->PlayBowAnimation(A::shoot);
    EXPECT_EQ(m->CrosshairsColor, kRed);
    EXPECT_TRUE(m->mCrosshairSpread);
}

TEST_F(MonitorTest, ExpandingAndNarrowingActOnlyOnAChangeOfDirection) {
    m->Expanding();
    EXPECT_FALSE(m->mCrosshairSpread) << "the marks start apart";
    m->Narrowed();
    EXPECT_EQ(m->m_CurrentCrosshairsSpread, 40.0f);
    EXPECT_EQ(m->m_TargetCrosshairsSpread, 0.0f);
    EXPECT_TRUE(m->mCrosshairSpread);
    // 7 is neither end of the range, so it shows whether a repeated Narrowed restarts the spread:
    // a restart would put it back to 40. The 5 before the second Expanding serves the same
    // purpose.
    m->m_CurrentCrosshairsSpread = 7;
    m->Narrowed();
    EXPECT_EQ(m->m_CurrentCrosshairsSpread, 7.0f);
    // A change of direction does not continue from the current 7; it jumps to 0 and heads for 40.
    m->Expanding();
    EXPECT_EQ(m->m_CurrentCrosshairsSpread, 0.0f);
    EXPECT_EQ(m->m_TargetCrosshairsSpread, 40.0f);
    m->m_CurrentCrosshairsSpread = 5;
    m->Expanding();
    EXPECT_EQ(m->m_CurrentCrosshairsSpread, 5.0f);

    struct Case {
        bool start, expand;
        float current, target;
    };
    // With start set, expand true puts the spread at 40 and aims at 0, while expand false puts it
    // at 0 and aims at 40. Without start the spread of 5 is kept and the target ends at 0,
    // whichever way expand is set.
    const Case cases[] = {
        {true, true, 40, 0}, {true, false, 0, 40}, {false, true, 5, 0}, {false, false, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << c.expand);
        m->m_CurrentCrosshairsSpread = 5;
        m->BeginCrossHairSpread(c.start, c.expand);
        EXPECT_EQ(m->m_CurrentCrosshairsSpread, c.current);
        EXPECT_EQ(m->m_TargetCrosshairsSpread, c.target);
    }

    km::Sprite sprite;
    sprite.size = {64, 16};
    km::RectTransform* rect =
        m->m_LeftCrosshairsImage.Get()->GetGameObject()->GetComponent<km::RectTransform>();
    // A null sprite is accepted and the mark measures 24 by 6; a real sprite gives the rect its
    // own size.
    CrosshairsMonitor::SizeSprite(nullptr, rect);
    EXPECT_EQ(rect->GetSize(), glm::vec2(24, 6));
    CrosshairsMonitor::SizeSprite(&sprite, rect);
    EXPECT_EQ(rect->GetSize(), glm::vec2(64, 16));
}

}  // namespace
