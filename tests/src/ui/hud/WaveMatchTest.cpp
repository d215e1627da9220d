// The wave HUD and the touch hint in loaded battles of the built content: level 3's counter over
// its two waves as shots hit, level 9's second wave (three rings sliding after 0, 0.5 and 1 s,
// the last out of view), and the hint when the match is left through its quit routine.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/match/ShootMediator.h"
#include "battle/view/ShootView.h"
#include "data/progress/PlayerProxy.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/mvc/MediatorPlug.h"
#include "frame/mvc/OrvexFacade.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/shooter/Shooter.h"
#include "src/battle/BattleFixture.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetObject.h"
#include "tools/ShotInjector.h"
#include "ui/hud/TargetItemUI.h"
#include "ui/hud/TargetStateContrlUI.h"
#include "ui/hud/TouchTipsManager.h"

namespace battletest {
namespace {

class WaveMatchTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        MediatorPlug::Register<ShootMediator>(MediatorEnum::Shoot, ShootMediator::NAME);
        for (int level : {3, 9})
            Tables().GetFieldDataByID(level)->FieldShapeID = 1;  // on the scene field
    }
    ShootMediator* Load(int level) {
        auto* proxy = QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
        proxy->create(1, 100, 100, 100, level, Hand::LeftHand, GameMode::Play, GameType::TargetPractice, 0);
        StaticObjectManager::LoadBattleField(level, GameType::TargetPractice, true);
        EXPECT_TRUE(StepUntilLoaded());
        Step(5);
        auto* m =
            dynamic_cast<ShootMediator*>(OrvexFacade::Instance().RetrieveMediator(ShootMediator::NAME).get());
        view = m ? m->view.Get() : nullptr;
        return m;
    }
    // One shot on the target `id`'s ten ring, stepped until the round step has counted it.
    void Hit(ShootMediator& m, int id) {
        Shooter& shooter = *view->shooter.Get();
        for (int i = 0; i < 600 && !ShotInjector::Accepts(shooter); ++i)
            Step();
        ASSERT_TRUE(ShotInjector::Accepts(shooter));
        const int used = m.CurPlayer->curArrow;
        ASSERT_NE(ShotInjector::Fire(shooter, {{id, "ring10"}}), nullptr) << id;
        for (int i = 0; i < 600 && m.CurPlayer->curArrow == used; ++i)
            Step();
        ASSERT_EQ(m.CurPlayer->curArrow, used + 1);
    }
    TargetStateContrlUI& Hud() const { return *view->targetStateContrlUI.Get(); }
    std::string Count() const { return Hud().targetCount.Get()->GetText(); }
    TargetObject* Target(int round, int id) const {
        for (TargetObject* t : TargetManager::Instance()->GetRoundTargets(round))
            if (t->m_targetData.ID == id) return t;
        return nullptr;
    }

    ShootView* view = nullptr;
};

TEST_F(WaveMatchTest, LevelThreesCounterFollowsTheHitsOfEachWave) {
    ShootMediator* m = Load(3);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Count(), "2/2");
    Step(61);
    EXPECT_EQ(Hud().dicTargetSign.size(), 2u) << "round 0's markers";
    Hit(*m, 301);
    EXPECT_EQ(Count(), "1/2");
    Hit(*m, 302);
    // The last hit ends the wave: both markers counted (the counter read 0/2), and the next
    // wave's tips show its count over itself in the same step.
    EXPECT_EQ(Hud().residueTargetCount, 0);
    for (const auto& [target, marker] : Hud().dicTargetSign)
        EXPECT_TRUE(marker.Get()->Counted());
    for (int i = 0; i < 600 && m->CurPlayer->curRound == 0; ++i)
        Step();
    ASSERT_EQ(m->CurPlayer->curRound, 1);
    const size_t n = TargetManager::Instance()->foundRealTarget(1).size();
    ASSERT_GT(n, 0u);
    const std::string all = std::to_string(n) + "/" + std::to_string(n);
    EXPECT_EQ(Count(), all) << "shown with the wave's tips";
    Step(90);
    EXPECT_EQ(Count(), all);
    EXPECT_EQ(Hud().dicTargetSign.size(), n);
    Hit(*m, 303);
    EXPECT_EQ(Count(), std::to_string(n - 1) + "/" + std::to_string(n));
}

TEST_F(WaveMatchTest, LevelNinesSecondWaveSlidesItsSignsAndPointsAtTheRingOutOfView) {
    ShootMediator* m = Load(9);
    ASSERT_NE(m, nullptr);
    Step(61);
    Hit(*m, 901);
    Hit(*m, 902);
    for (int i = 0; i < 600 && m->CurPlayer->curRound == 0; ++i)
        Step();
    ASSERT_EQ(m->CurPlayer->curRound, 1);
    for (int i = 0; i < 600 && Hud().dicTargetSign.size() != 3; ++i)
        Step();
    ASSERT_EQ(Hud().dicTargetSign.size(), 3u);
    EXPECT_EQ(Count(), "3/3");
    Step(90);  // 1.5 s into the wave
    float previous = 1e9f;
    for (int id : {903, 904, 905}) {
        SCOPED_TRACE(id);
        TargetItemUI* marker = Hud().MarkerOf(Target(1, id));
        ASSERT_NE(marker, nullptr);
        km::GameObject* sign = marker->signSlider.Get();
        EXPECT_TRUE(sign->IsActiveSelf());
        const float x = sign->GetTransform().GetLocalPosition().x;
        EXPECT_LT(x, previous) << "a later start stands nearer the start mark";
        previous = x;
    }
    TargetItemUI* out = Hud().MarkerOf(Target(1, 905));
    EXPECT_TRUE(out->mImage.Get()->IsEnabled());
    EXPECT_EQ(out->sequenceTxt.Get()->GetText(), "3");
    EXPECT_FLOAT_EQ(out->GetGameObject()->GetTransform().GetLocalPosition().x, out->width / 2);
    EXPECT_GT(out->width, 0.0f);
    for (int id : {903, 904})
        EXPECT_FALSE(Hud().MarkerOf(Target(1, id))->mImage.Get()->IsEnabled()) << id << " is in view";
}

TEST_F(WaveMatchTest, LeavingTheMatchWhileTheHintBlinksHidesItAndAsksForNoQuit) {
    ShootMediator* m = Load(1);
    ASSERT_NE(m, nullptr);
    Step(61);
    TouchTipsManager* tips = view->tipsMgr.Get();
    ASSERT_NE(tips, nullptr);
    // The view's quit action (the pause button's quit), counted.
    int quits = 0;
    tips->doQuitWork = [&quits, quit = tips->doQuitWork] {
        ++quits;
        if (quit) quit();
    };
    tips->tryShowTips({540.0f, 1500.0f, 0.0f});
    km::GameObject* hint = tips->goTips();
    ASSERT_TRUE(hint->IsActiveSelf());
    Step(30);
    trace.clear();
    m->OnGameOver();  // as the settlement does when the player is done
    Step(36);
    EXPECT_FALSE(hint->IsActiveSelf());
    EXPECT_FALSE(tips->isAnimated());
    Step(120);
    const auto notes = Lines("notify");
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "notify quit"), 0);
    EXPECT_EQ(quits, 0);
}

}  // namespace
}  // namespace battletest
