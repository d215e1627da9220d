// The in-battle pause control on a loaded level: a resume before any pause changes nothing; a
// pause holds a Time level's timer (a TimeFruit level's clock) on every frame without touching
// the time scale, and one resume releases any number of pauses and turns the timer on (restarts
// the clock); a pause holds the round's moving targets and a resume lets them go on; the weapon
// panel pauses once its opening clip has ended, and a background tap during that clip leaves the
// panel open and the battle running.
#include <gtest/gtest.h>

#include "battle/match/ShootMediator.h"
#include "battle/view/PauseCtrl.h"
#include "battle/view/ShootView.h"
#include "data/progress/PlayerProxy.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "frame/mvc/MediatorPlug.h"
#include "modes/CountDownGameManager.h"
#include "shooting/hud/WeaponSysBattle.h"
#include "shooting/hud/WeaponSystermEnter.h"
#include "shooting/player/PlayerInfo.h"
#include "src/battle/view/LoadedLevelFixture.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetObject.h"

namespace {

class PauseCtrlTest : public battletest::LoadedLevelTest {
protected:
    void SetUp() override {
        LoadedLevelTest::SetUp();
        pause = view->pauseCtrl.Get();
        ASSERT_NE(pause, nullptr);
    }
    // Makes the loaded level a Time level for the clocks' rules.
    void AsTimeLevel() {
        ASSERT_NE(view->proChallengData, nullptr);
        const_cast<corvane::ChallengeDataDefine*>(view->proChallengData)->ConstraintType = 1;
    }

    PauseCtrl* pause = nullptr;
};

TEST_F(PauseCtrlTest, AResumeBeforeAnyPauseChangesNothing) {
    AsTimeLevel();
    view->timerEnable = false;
    pause->PauseOrStart(false);
    Step();
    EXPECT_FALSE(pause->Pause);
    EXPECT_FALSE(view->timerEnable);
}

TEST_F(PauseCtrlTest, APauseHoldsTheTimerEveryFrameAndOneResumeReleasesTwoPauses) {
    AsTimeLevel();
    view->timerEnable = true;
    pause->PauseOrStart(true);
    EXPECT_TRUE(pause->Pause);
    EXPECT_EQ(pause->view.Get(), view) << "the view found among the parents";
    EXPECT_FALSE(view->timerEnable);
    view->timerEnable = true;  // something else turns it on while paused
    Step();
    EXPECT_FALSE(view->timerEnable);
    EXPECT_EQ(km::Time::TimeScale(), 1.0);
    pause->PauseOrStart(true);  // a second panel
    pause->PauseOrStart(false);
    EXPECT_FALSE(pause->Pause);
    EXPECT_TRUE(view->timerEnable);
    Step();
    EXPECT_TRUE(view->timerEnable);
}

TEST_F(PauseCtrlTest, ATimeFruitLevelsClockIsHeldAndRestartedOnResume) {
    ASSERT_NE(view->proChallengData, nullptr);
    const_cast<corvane::ChallengeDataDefine*>(view->proChallengData)->ConstraintType = 4;
    CountDownGameManager* clock = CountDownGameManager::instance();
    ASSERT_NE(clock, nullptr);
    clock->Restart();
    pause->PauseOrStart(true);
    EXPECT_TRUE(clock->isStop);
    clock->Restart();  // something else restarts it while paused
    Step();
    EXPECT_TRUE(clock->isStop);
    pause->PauseOrStart(false);
    EXPECT_FALSE(clock->isStop);
    Step();
    EXPECT_FALSE(clock->isStop);
}

// Level 2: its round has targets that slide and fly on control clips.
class PauseCtrlMovingTest : public PauseCtrlTest {
protected:
    int Level() const override { return 2; }
    // The speeds of the control clips of the round's moving targets.
    std::vector<float> ClipSpeeds() {
        std::vector<float> speeds;
        for (TargetObject* t : view->targetMgr->GetRoundTargets(view->Player()->curRound)) {
            km::ClipPlayer* clips = t ? t->m_aniEventCtrl.Get() : nullptr;
            if (!clips || !t->animPlayed) continue;
            if (const km::AnimationState* s = clips->GetState(t->m_targetData.CtrlAniFileName))
                speeds.push_back(s->Speed());
        }
        return speeds;
    }
};

TEST_F(PauseCtrlMovingTest, APauseHoldsTheRoundsMovingTargetsAndAResumeLetsThemGoOn) {
    ASSERT_TRUE(view->targetMgr);
    for (int i = 0; i < 300 && ClipSpeeds().empty(); ++i)
        Step();
    const std::vector<float> running = ClipSpeeds();
    ASSERT_FALSE(running.empty()) << "level 2 has moving targets";
    for (float s : running)
        ASSERT_GT(s, 0.0f);
    pause->PauseOrStart(true);
    for (float s : ClipSpeeds())
        EXPECT_EQ(s, 0.0f);
    Step(30);
    for (float s : ClipSpeeds())
        EXPECT_EQ(s, 0.0f) << "still held";
    pause->PauseOrStart(false);
    EXPECT_EQ(ClipSpeeds(), running);
}

TEST_F(PauseCtrlTest, ABackgroundTapDuringTheWeaponPanelsOpeningLeavesItOpenAndTheBattleRunning) {
    WeaponSystermEnter* bar = view->btn_weapon.Get()->GetComponent<WeaponSystermEnter>();
    ASSERT_NE(bar, nullptr);
    km::GameObject* panel = bar->OnClick();
    ASSERT_NE(panel, nullptr);
    WeaponSysBattle* battle = panel->GetComponent<WeaponSysBattle>();
    ASSERT_NE(battle, nullptr);
    Step(2);
    ASSERT_TRUE(battle->ani.Get()->IsPlaying());
    battle->bg.Get()->Press();
    EXPECT_FALSE(pause->Pause);
    // The opening clip ends: the pause follows, and the panel is still there.
    for (int i = 0; i < 120 && !pause->Pause; ++i)
        Step();
    EXPECT_TRUE(pause->Pause);
    km::Handle<km::GameObject> stays = panel->GetHandle();
    EXPECT_NE(stays.Get(), nullptr);
    // A tap now resumes and closes the panel after its closing clip.
    battle->bg.Get()->Press();
    EXPECT_FALSE(pause->Pause);
    Step(120);
    EXPECT_EQ(stays.Get(), nullptr);
}

}  // namespace
