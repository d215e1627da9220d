// Activation of spawned targets for their round, the control clip, the countdown, score zones and
// the kills without a hit.
#include <gtest/gtest.h>

#include "engine/anim/ClipPlayer.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Collider.h"
#include "frame/async/MonoAsyncTask.h"
#include "frame/uifx/OrvexAnimUtility.h"
#include "src/targets/SpawnFixture.h"
#include "targets/model/TargetController.h"

namespace targettest {
namespace {

// Drives spawned targets through Activate and the frame loop and reads back their life,
// visibility, clip speed and countdown. Activate applies the row's flags, starts or holds the
// control clip and arms the controller's timer; when that timer ends, the target dies and is
// activated once more. Tests force the state they need directly on the target, then step a known
// number of frames, so the step counts are tied to the delays and clip lengths in the rows.
class ActivationTest : public SpawnTest {
protected:
    // A target whose row has slide_4s as its control clip; null if the spawn failed.
    TargetObject* Moving(int id, float delay, float speed = 1.0f, std::string resource = "zones") {
        corvane::TargetDataDefine row = RowOf(id, std::move(resource));
        row.CtrlAniFileName = "slide_4s";
        row.CtrlAniStartDelay = delay;
        row.CtrlAniSpeed = speed;
        return Spawn(row);
    }
    // Looks the state up by clip name, so it suits only targets whose row names slide_4s.
    static km::AnimationState* Clip(TargetObject* t) { return t->m_aniEventCtrl.Get()->GetState("slide_4s"); }
    static bool Shown(TargetObject* t) { return t->m_objShape.Get()->IsActiveSelf(); }
};

TEST_F(ActivationTest, FlagsDecideVisibilityAndLife) {
    struct Case {
        const char* what;
        const char* resource;
        int flags;
        bool dead;
        int life;
        bool hiding;  // a death routine has run (isDelayInactiving)
        bool shownBefore;
        bool deadAfter;
        bool shownAfter;
        int lifeAfter;
    };
    // The flags add up: 65 is 64 + 1, ExistByRound with ShowRandomOne. With 1 alone a live target
    // is marked dead and hidden while its life stays 1; with 65 it stays alive and is shown. Only
    // the flag 8 case refills life, from 0 to the row's 3.
    const Case cases[] = {
        {"ExistByRound alive", "zones", 1, false, 1, false, true, true, false, 1},
        {"ExistByRound with ShowRandomOne, alive", "zones", 65, false, 1, false, false, false, true, 1},
        {"ExistByRound with ShowRandomOne, dead", "zones", 65, true, 0, false, true, true, false, 0},
        {"hiding for good", "zones", 65, true, 0, true, true, true, true, 0},
        {"dead plain ExistAlways", "zones", 0, true, 0, false, false, false, true, 0},
        {"dead monster ExistAlways", "monster", 0, true, 0, false, false, true, false, 0},
        {"RebornNextRound first time", "zones", 8, false, 0, false, false, false, true, 3},
    };
    int id = 9001;
    for (const Case& c : cases) {
        corvane::TargetDataDefine row = RowOf(id++, c.resource, c.flags);
        row.Life = 3;
        TargetObject* t = Spawn(row);
        ASSERT_NE(t, nullptr) << c.what;
        t->IsDead = c.dead;
        t->Life(c.life);
        t->isDelayInactiving = c.hiding;
        // The starting visibility is the opposite of the expected one, except in the hiding case,
        // which must be left as it is. A pass therefore proves that Activate made the change.
        t->m_objShape.Get()->SetActive(c.shownBefore);
        t->Activate();
        EXPECT_EQ(t->IsDead, c.deadAfter) << c.what;
        EXPECT_EQ(Shown(t), c.shownAfter) << c.what;
        EXPECT_EQ(t->Life(), c.lifeAfter) << c.what;
    }
}

TEST_F(ActivationTest, AStartDelayNearZeroStartsTheControlClipAtOnceAndAnyOtherWaits) {
    struct Case {
        float delay;
        bool atOnce;
    };
    // Both 0.005 and -0.005 count as zero, while 0.01 itself is already a delay. The test goes by
    // distance from zero, so -0.5 also takes the waiting path.
    const Case cases[] = {{0.0f, true}, {0.005f, true}, {-0.005f, true}, {0.01f, false}, {-0.5f, false}};
    int id = 9001;
    std::vector<TargetObject*> waiting;
    for (const Case& c : cases) {
        TargetObject* t = Moving(id++, c.delay, 2.0f);
        ASSERT_NE(t, nullptr);
        t->Activate();
        EXPECT_FALSE(t->animFirstPlay);
        // A waiting clip is already playing, but at speed 0, so this holds in both cases;
        // animPlayed and the speed tell them apart.
        EXPECT_TRUE(t->m_aniEventCtrl.Get()->IsPlaying("slide_4s")) << c.delay;
        EXPECT_EQ(t->animPlayed, c.atOnce) << c.delay;
        EXPECT_FLOAT_EQ(Clip(t)->Speed(), c.atOnce ? 2.0f : 0.0f) << c.delay;
        if (!c.atOnce) waiting.push_back(t);
    }
    // One frame of about 0.017 s outlasts the 0.01 delay, and a negative delay has nothing left to
    // wait for, so both clips run afterwards.
    km::FrameLoop::Step(1, 1.0 / 60.0);
    for (TargetObject* t : waiting) {
        EXPECT_TRUE(t->animPlayed) << t->m_targetData.CtrlAniStartDelay;
        EXPECT_FLOAT_EQ(Clip(t)->Speed(), 2.0f) << t->m_targetData.CtrlAniStartDelay;
    }

    // A longer delay holds while the target's delayed start is paused.
    TargetObject* held = Moving(id++, 0.5f);
    held->Activate();
    held->PauseDelayTarget(true);
    // Sixty frames are a full second, twice the delay, yet the pause keeps the clip waiting.
    km::FrameLoop::Step(60, 1.0 / 60.0);
    EXPECT_FALSE(held->animPlayed);
    held->PauseDelayTarget(false);
    // Counted from the release, 0.5 s is 30 frames; the 31st leaves room for rounding.
    km::FrameLoop::Step(31, 1.0 / 60.0);
    EXPECT_TRUE(held->animPlayed);
}

TEST_F(ActivationTest, TheCountdownCoversTheClipAtItsSpeedAfterTheDelay) {
    TargetObject* t = Moving(9001, 1.0f, 2.0f, "ringed");
    ASSERT_NE(t, nullptr);
    corvane::TargetController* ctrl = t->targetCtrl.Get();
    t->Activate();
    // The delay plus the clip at its speed: 1 + 4 / 2 = 3 seconds.
    EXPECT_FLOAT_EQ(t->originalDestroyTime, 3.0f);
    EXPECT_FLOAT_EQ(ctrl->_destoryCD, 3.0f);
    EXPECT_TRUE(ctrl->destoryTimerEnable);

    // A successor still waiting is armed with its timer held.
    TargetObject* next = Moving(9002, 0.0f, 1.0f, "ringed");
    TargetObject before;
    // Any non-null predecessor makes the target a waiting successor, so an unspawned object is
    // enough.
    next->prevTarObj = &before;
    next->Activate();
    EXPECT_FLOAT_EQ(next->targetCtrl.Get()->_destoryCD, 4.0f);
    EXPECT_FALSE(next->targetCtrl.Get()->destoryTimerEnable);
    EXPECT_FALSE(next->animPlayed);  // and its clip waits too
    // `before` ends with this test body while the fixture keeps `next` until TearDown, so the link
    // must not outlive it.
    next->prevTarObj = nullptr;
}

TEST_F(ActivationTest, WhenTheCountdownEndsTheTargetDiesAndIsActivatedBeforeTheControllerDisarms) {
    struct Case {
        int flags;
        bool deadAfter;
        bool shownAfter;
    };
    // A target revived by its flags inside the expiry has no running countdown.
    const Case cases[] = {{2, true, false}, {8, false, true}};
    int id = 9001;
    for (const Case& c : cases) {
        corvane::TargetDataDefine row = RowOf(id++, "ringed", c.flags);
        row.CtrlAniFileName = "slide_4s";
        TargetObject* t = Spawn(row);
        ASSERT_NE(t, nullptr);
        int reported = 0;
        t->targetCtrl.Get()->OnAutoDestory = [&reported] { ++reported; };
        t->Activate();
        // 250 frames are about 4.17 s, just beyond the 4 s countdown.
        km::FrameLoop::Step(250, 1.0 / 60.0);  // past 4 s of fixed steps
        EXPECT_EQ(t->IsDead, c.deadAfter) << "flags " << c.flags;
        EXPECT_EQ(Shown(t), c.shownAfter) << "flags " << c.flags;
        // The expiry activates the target first and disarms the controller last, so even a target
        // that flags 8 brings back to life ends with its timer off.
        EXPECT_FALSE(t->targetCtrl.Get()->destoryTimerEnable) << "flags " << c.flags;
        EXPECT_EQ(reported, 1) << "flags " << c.flags;
    }

    // One already dead when its countdown ends is not reported.
    corvane::TargetDataDefine row = RowOf(id++, "ringed");
    row.CtrlAniFileName = "slide_4s";
    TargetObject* t = Spawn(row);
    int reported = 0;
    t->targetCtrl.Get()->OnAutoDestory = [&reported] { ++reported; };
    t->Activate();
    // Marked dead after the countdown was armed: the expiry still hides it but skips the callback.
    t->IsDead = true;
    km::FrameLoop::Step(250, 1.0 / 60.0);
    EXPECT_EQ(reported, 0);
    EXPECT_FALSE(Shown(t));
}

TEST_F(ActivationTest, ADeadDieRuleTwoTargetBringsInItsSuccessorAtItsRowPose) {
    corvane::TargetDataDefine first = RowOf(9001, "zones");
    first.DieRule = 2;
    first.ReID = 9002;
    TargetObject* dead = Spawn(first);
    corvane::TargetDataDefine second = RowOf(9002, "zones");
    second.CtrlAniFileName = "slide_4s";
    second.TargetPos = {3, 0, 20};
    second.TargetRot = {0, 90, 0};
    TargetObject* next = Spawn(second);
    ASSERT_NE(dead, nullptr);
    ASSERT_NE(next, nullptr);
    // The first row names its successor by ReID, but the two targets were spawned separately, so
    // the test links them by hand in both directions.
    dead->nextTarObj = next;
    next->prevTarObj = dead;
    next->m_objShape.Get()->GetTransform().SetPosition({0, -50, -50});  // parked until it is needed

    dead->IsDead = true;
    // This one call brings in the successor: it is placed, shown and started, and both links are
    // cut, without a call to next->Activate here.
    dead->Activate();
    EXPECT_EQ(dead->nextTarObj, nullptr);
    EXPECT_EQ(next->prevTarObj, nullptr);
    const km::Transform& t = next->m_objShape.Get()->GetTransform();
    EXPECT_EQ(t.GetLocalPosition(), glm::vec3(3, 0, 20));
    // A turn of 90 degrees about y points forward along +x.
    EXPECT_NEAR(t.Forward().x, 1.0f, 1e-5f);
    EXPECT_TRUE(Shown(next));
    EXPECT_FALSE(Shown(dead));
    EXPECT_TRUE(next->animPlayed);
    EXPECT_TRUE(next->m_aniEventCtrl.Get()->IsPlaying("slide_4s"));
}

TEST_F(ActivationTest, ARoundPausedTwiceMovesAgainWhenResumed) {
    TargetObject* t = Moving(9001, 0.0f, 1.5f);
    t->Activate();
    km::FrameLoop::Step(6, 0.1);
    const double running = Clip(t)->Time();
    EXPECT_GT(running, 0.0);

    t->PauseAnimation();
    // The second pause meets a clip already at speed 0. It must not take that 0 as the speed to
    // return to, or the resume below would leave the clip standing.
    t->PauseAnimation();  // a shot pauses its round twice
    km::FrameLoop::Step(6, 0.1);
    EXPECT_DOUBLE_EQ(Clip(t)->Time(), running);

    OrvexAnimUtility::SafeResume(t->m_aniEventCtrl.Get());
    EXPECT_FLOAT_EQ(Clip(t)->Speed(), 1.5f);
    km::FrameLoop::Step(2, 0.1);
    // Two steps of 0.1 s at speed 1.5 add 0.3 s of clip time.
    EXPECT_NEAR(Clip(t)->Time(), running + 0.3, 1e-6);

    // The match's speed ratio and its pause factor act on the running clip.
    t->ChangeAnimationSpeed(2.0f);
    // The row's speed 1.5 times the ratio 2 gives 3. The pause factor multiplies on top of that,
    // so setting it to 0 and back to 1 must bring the 3 back.
    EXPECT_FLOAT_EQ(Clip(t)->Speed(), 3.0f);
    t->SetAniPauseOrStart(0.0f);
    EXPECT_FLOAT_EQ(Clip(t)->Speed(), 0.0f);
    t->SetAniPauseOrStart(1.0f);
    EXPECT_FLOAT_EQ(Clip(t)->Speed(), 3.0f);
}

TEST_F(ActivationTest, WithoutABehaviourTheHitAndDeathClipsPlayAndAWaitingHitStandsIdleNextRound) {
    corvane::TargetDataDefine row = RowOf(9001, "zones");
    row.Hit = "shake_wait";
    row.Death = "fall";
    TargetObject* t = Spawn(row);
    ASSERT_NE(t, nullptr);
    t->Activate();
    EXPECT_FALSE(t->IsWait);
    km::ClipPlayer* player = t->m_aniHitDeath.Get();
    ASSERT_NE(player, nullptr);
    // PlayAnimation returns the length of the clip it starts, here the 0.5 s of shake_wait.
    EXPECT_FLOAT_EQ(t->PlayAnimation(TargetObjAniState::hit, nullptr, nullptr, 0), 0.5f);
    // The player knows the clips by the slot names "hit" and "death", not by the file names in the
    // row.
    EXPECT_TRUE(player->IsPlaying("hit"));
    EXPECT_TRUE(t->IsWait);
    EXPECT_FLOAT_EQ(t->PlayAnimation(TargetObjAniState::death, nullptr, nullptr, 0), 1.25f);
    EXPECT_TRUE(player->IsPlaying("death"));
    // The next activation clears the wait that the hit left behind.
    t->Activate();
    EXPECT_FALSE(t->IsWait);

    // Without any hit or death clip player a reaction takes no time.
    TargetObject bare;
    EXPECT_FLOAT_EQ(bare.PlayAnimation(TargetObjAniState::hit, nullptr, nullptr, 0), 0.0f);
}

TEST_F(ActivationTest, ScoreZonesSwitchByLifeAndControllerType) {
    struct Case {
        const char* resource;
        int attrib;
        bool dead;
        int life;
        bool enable;
        bool onAfter;  // from switched on
    };
    // Switching off works on "ringed" and "zones" but is ignored for the Woman and CSMonster types
    // and for a dead target. Switching on at life 0 is ignored with attrib 2 and works with attrib
    // 0.
    const Case cases[] = {
        {"ringed", 2, false, 1, false, false}, {"figure", 2, false, 1, false, true},
        {"monster", 2, false, 1, false, true}, {"zones", 2, false, 1, false, false},
        {"ringed", 2, true, 1, false, true},   {"ringed", 2, false, 0, true, false},
        {"ringed", 0, false, 0, true, true},
    };
    int id = 9001;
    for (const Case& c : cases) {
        TargetObject* t = Spawn(RowOf(id++, c.resource, c.attrib));
        ASSERT_NE(t, nullptr);
        // Every zone starts off after the spawn; switch them on first where that is allowed.
        std::vector<km::Collider*> zones;
        t->m_objShape.Get()->GetComponentsInChildren<km::Collider>(zones, true);
        // Starts from the opposite of what is asked, so an ignored call shows as an unchanged
        // state.
        const bool onFirst = c.enable ? false : true;
        for (km::Collider* z : zones)
            if (t->FindCollider(z)) z->SetEnabled(onFirst);
        t->IsDead = c.dead;
        t->Life(c.life);
        t->ActivateCollider(c.enable);
        for (km::Collider* z : zones) {
            // Colliders that the target does not list as zones are passed over, here as in the
            // loop above.
            if (!t->FindCollider(z)) continue;
            EXPECT_EQ(z->IsEnabled(), c.onAfter) << c.resource << " attrib " << c.attrib << " dead " << c.dead
                                                 << " life " << c.life << " enable " << c.enable;
        }
    }
}

TEST_F(ActivationTest, KillsWithoutAHitHideAtOnceOrAfterTheirDelay) {
    TargetObject* now = Spawn(RowOf(9001, "zones"));
    TargetObject* later = Spawn(RowOf(9002, "zones"));
    for (TargetObject* t : {now, later})
        t->Activate();
    now->DestroyTargetDelay(0.0f);
    later->DestroyTargetDelay(1.5f);
    // Hidden within the call itself: no frame has been stepped yet.
    EXPECT_FALSE(Shown(now));
    EXPECT_TRUE(Shown(later));
    // With a delay the target counts as dead at once, with life 0; only the hiding waits.
    EXPECT_TRUE(later->IsDead);
    EXPECT_EQ(later->Life(), 0);
    // 80 frames are 1.33 s, short of the 1.5 s delay; the 11 further ones bring it to 1.52 s.
    km::FrameLoop::Step(80, 1.0 / 60.0);
    EXPECT_TRUE(Shown(later));
    km::FrameLoop::Step(11, 1.0 / 60.0);
    EXPECT_FALSE(Shown(later));
}

TEST_F(ActivationTest, TheDeathRoutineDetachesWaitsHidesAndLeavesLaterActivationsAlone) {
    km::GameObject* holder = km::GameObject::Create("Holder");
    holder->GetTransform().SetPosition({0, 0, 10});
    corvane::TargetDataDefine row = RowOf(9001, "zones", 65);
    row.CtrlAniFileName = "slide_4s";
    TargetObject* t = Spawn(row);
    km::Transform& tt = t->m_objShape.Get()->GetTransform();
    // Attached with its local pose, so the holder's (0, 0, 10) becomes its world position, which
    // the detaching must keep.
    tt.SetParent(&holder->GetTransform(), false);
    t->Activate();
    t->IsDead = true;
    MonoAsyncTask::Instance()->addCoroutine(t->delayInactive(0.5f, t->m_objShape.Get()));
    // Two frames lie well inside the 0.5 s wait: the routine has detached the target, noted its
    // parent and stopped the clip, but not hidden it yet.
    km::FrameLoop::Step(2, 1.0 / 60.0);
    EXPECT_TRUE(t->isDelayInactiving);
    EXPECT_EQ(tt.GetParent(), nullptr);
    EXPECT_EQ(t->m_objShapeParent.Get(), holder);
    EXPECT_EQ(tt.GetPosition(), glm::vec3(0, 0, 10));  // kept where it was
    EXPECT_FALSE(t->m_aniEventCtrl.Get()->IsPlaying());
    EXPECT_TRUE(Shown(t));
    // Together with the first two this makes 42 frames, or 0.7 s, past the wait.
    km::FrameLoop::Step(40, 1.0 / 60.0);
    EXPECT_FALSE(Shown(t));

    // Shown again by hand. Activate hides a dead target with flags 65, as the first test shows, so
    // staying visible proves that the finished death routine keeps later activations off it.
    t->m_objShape.Get()->SetActive(true);
    t->Activate();  // rule 1d leaves a target hiding for good as it is
    EXPECT_TRUE(Shown(t));
}

}  // namespace
}  // namespace targettest
