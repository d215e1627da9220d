// The floating words on level 6 of the built content (a shotgun level of three rings that one
// shot takes), played through the loading road and called as the match's hit handling calls
// them: the combo word over the mean of a shot's hit colliders, following its point while the
// camera turns and then rising; a second combo word while the first floats; the currency words
// of a time-limited shotgun level; the energy orbs up to the level's crownPower; the target logo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/match/ShootMediator.h"
#include "battle/root/LevelHelper.h"
#include "battle/view/ShootView.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/mvc/MediatorPlug.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/util/ObjectPool.h"
#include "shooting/record/ShootData.h"
#include "shooting/shooter/Shooter.h"
#include "src/ui/hud/HudFixture.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetObject.h"
#include "tools/ShotInjector.h"
#include "ui/TextItem.h"
#include "ui/UIManager.h"
#include "ui/hud/ComboItem.h"
#include "ui/hud/CrownAccessInfo.h"
#include "ui/hud/FightFloatingWordContrl.h"
#include "ui/hud/ScoreInfo.h"

namespace hudtest {
namespace {

constexpr double kDt = 1.0 / 60.0;

class FloatingWordsTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        MediatorPlug::Register<ShootMediator>(MediatorEnum::Shoot, ShootMediator::NAME);
    }
    ShootMediator* Load(int level) {
        Play(level);
        StaticObjectManager::LoadBattleField(level, GameType::TargetPractice, true);
        EXPECT_TRUE(StepUntilLoaded());
        Step(66);
        auto* m =
            dynamic_cast<ShootMediator*>(OrvexFacade::Instance().RetrieveMediator(ShootMediator::NAME).get());
        view_ = m ? dynamic_cast<ShootView*>(m->baseView.Get()) : nullptr;
        ctrl_ = view_ ? view_->floatingWordContrl.Get() : nullptr;
        return m;
    }
    // The controller's children of that name.
    std::vector<km::GameObject*> Items(const std::string& name) const {
        std::vector<km::GameObject*> out;
        km::Transform& t = ctrl_->GetTransform();
        for (int i = 0; i < t.GetChildCount(); ++i)
            if (t.GetChild(i)->GetGameObject()->GetName() == name)
                out.push_back(t.GetChild(i)->GetGameObject());
        return out;
    }
    glm::vec3 CanvasPoint(const glm::vec3& world) const {
        const glm::vec3 v = ctrl_->uiCamera.Get()->WorldToViewportPoint(world);
        return {(v.x - 0.5f) * ctrl_->width, (v.y - 0.5f) * ctrl_->height, 0.0f};
    }
    TargetObject* Target(int id) const {
        for (TargetObject* t : view_->targetMgr->GetRoundTargets(0))
            if (t->m_targetData.ID == id) return t;
        return nullptr;
    }
    static void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
        EXPECT_NEAR(a.x, b.x, 1e-2f);
        EXPECT_NEAR(a.y, b.y, 1e-2f);
        EXPECT_NEAR(a.z, b.z, 1e-2f);
    }

    ShootView* view_ = nullptr;
    FightFloatingWordContrl* ctrl_ = nullptr;
};

TEST_F(FloatingWordsTest, AComboWordFollowsTheShotsMeanPointThenRisesFasterAndFaster) {
    ShootMediator* m = Load(6);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(ctrl_, nullptr);
    ASSERT_NE(ctrl_->uiCamera.Get(), nullptr) << "the HUD canvas's camera";
    EXPECT_GT(ctrl_->width, 0.0f);
    const auto shot =
        ShotInjector::Fire(*view_->shooter.Get(), {{601, "ring10"}, {602, "ring10"}, {603, "ring10"}});
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->listResults->size(), 3u);
    glm::vec3 mean(0.0f);
    for (const ShootResult& r : *shot->listResults)
        mean += r.hitCollider.Get()->GetTransform().GetPosition() / 3.0f;
    const glm::vec3 point = mean + glm::vec3(0, 1, 0);

    ctrl_->FloatingWordsWithCombo(mean);
    const auto items = Items("ComboItem(Clone)");
    ASSERT_EQ(items.size(), 1u);
    km::GameObject* word = items[0];
    EXPECT_TRUE(word->IsActiveSelf());
    EXPECT_TRUE(word->GetComponent<km::ClipPlayer>()->IsPlaying(ComboItem::kClip));
    const float clip = word->GetComponent<km::ClipPlayer>()->GetStateLength(ComboItem::kClip);
    ExpectNear(word->GetTransform().GetLocalPosition(), CanvasPoint(point));

    // Phase 1: the eye camera (and the UI camera on it) turns; the word stays over the point.
    km::Transform& eye = view_->shooter.Get()->eyeCamera.Get()->GetTransform();
    const int phase1 = static_cast<int>(clip / kDt + 0.5);
    for (int f = 1; f <= phase1; ++f) {
        eye.SetLocalRotation(km::math::Euler(0.0f, 0.1f * static_cast<float>(f), 0.0f));
        Step(1);
        SCOPED_TRACE(f);
        ExpectNear(word->GetTransform().GetLocalPosition(), CanvasPoint(point));
    }
    // Phase 2 (the camera still): x stays the point's, y rises by the tween's value each frame.
    const glm::vec3 start = CanvasPoint(point);
    const struct {
        int frame;    // frames after phase 1 ended (phase 2 runs from the next one)
        float risen;  // sum of the values so far: 8 x (1 + ... + frame) / 24
    } samples[] = {{1, 1.0f / 3.0f}, {2, 1.0f}, {12, 26.0f}, {24, 100.0f}};
    int at = 0;
    for (const auto& s : samples) {
        SCOPED_TRACE(s.frame);
        Step(s.frame - at);
        at = s.frame;
        const glm::vec3 p = word->GetTransform().GetLocalPosition();
        EXPECT_NEAR(p.x, start.x, 1e-2f);
        EXPECT_NEAR(p.y - start.y, s.risen, 1e-2f);
    }
    Step(1);
    EXPECT_FALSE(word->IsActiveSelf());
    ASSERT_EQ(ctrl_->comboItemList.size(), 1u);
    EXPECT_EQ(ctrl_->comboItemList[0].Get()->GetGameObject(), word);
}

TEST_F(FloatingWordsTest, ASecondComboWhileTheFirstFloatsMakesASecondWordAndBothAreReused) {
    ASSERT_NE(Load(6), nullptr);
    ctrl_->FloatingWordsWithCombo({0, 0, 30});
    StepFor(0.3);
    ctrl_->FloatingWordsWithCombo({0, 0, 40});
    ASSERT_EQ(Items("ComboItem(Clone)").size(), 2u);
    StepFor(2.0);
    ASSERT_EQ(ctrl_->comboItemList.size(), 2u);
    for (const auto& h : ctrl_->comboItemList)
        EXPECT_FALSE(h.Get()->GetGameObject()->IsActiveSelf());
    const km::GameObject* first = ctrl_->comboItemList[0].Get()->GetGameObject();
    ctrl_->FloatingWordsWithCombo({0, 0, 35});
    ctrl_->FloatingWordsWithCombo({0, 0, 35});
    EXPECT_EQ(Items("ComboItem(Clone)").size(), 2u) << "parked words are reused";
    EXPECT_TRUE(first->IsActiveSelf());
    EXPECT_TRUE(ctrl_->comboItemList.empty());
}

TEST_F(FloatingWordsTest, CurrencyWordsShowTheirSpriteOverTheArrowRootAndGoBackToTheirPool) {
    Tables().GetChallengeDataByID(6)->ConstraintType = 1;  // a time-limited shotgun level
    ASSERT_NE(Load(6), nullptr);
    const struct {
        int target;
        Qel::Data::Currency price;
        const char* sprite;
    } cases[] = {
        {601, {CurrencyType::Dollar, 50}, "dollar"},
        {602, {CurrencyType::Diamond, 80}, "diamond"},
        {603, {CurrencyType::Coin, 5}, "coin"},  // the template's own picture
    };
    std::vector<TextItem*> words;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        TargetObject* t = Target(c.target);
        ASSERT_NE(t, nullptr);
        ctrl_->FloatingWords(c.price, t);
        const auto items = Items("TextItem");
        ASSERT_EQ(items.size(), words.size() + 1);
        TextItem* w = items.back()->GetComponent<TextItem>();
        words.push_back(w);
        EXPECT_TRUE(w->GetGameObject()->IsActiveSelf());
        EXPECT_EQ(w->currencyImg.Get()->GetSpriteName(), c.sprite);
        EXPECT_EQ(w->currencyVaule.Get()->GetText(), std::to_string(c.price.value));
        const km::GameObject* arrowRoot = t->m_transArrowRoot.Get();
        const glm::vec3 over = arrowRoot ? arrowRoot->GetTransform().GetPosition() : t->getWorldPos();
        EXPECT_EQ(w->hitPos, over);
        ExpectNear(w->GetTransform().GetLocalPosition(), CanvasPoint(over));
        EXPECT_TRUE(w->ani.Get()->IsPlaying(TextItem::kClip));
    }
    StepFor(2.0);
    for (CurrencyType type : {CurrencyType::Dollar, CurrencyType::Diamond, CurrencyType::Coin})
        EXPECT_EQ(ObjectPool::GetInstance()->IdleCount(type), 1u);
    for (TextItem* w : words)
        EXPECT_FALSE(w->GetGameObject()->IsActiveSelf());
    // The next dollar word of the match reuses the parked one.
    ctrl_->FloatingWords({CurrencyType::Dollar, 7}, Target(601));
    EXPECT_TRUE(words[0]->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(words[0]->currencyVaule.Get()->GetText(), "7");
    EXPECT_EQ(Items("TextItem").size(), 3u);
    // The match's view goes: the pool forgets its words.
    km::GameObject::DestroyImmediate(LevelHelper::shootRootPanelCompared().Get());
    EXPECT_EQ(ObjectPool::GetInstance()->IdleCount(CurrencyType::Diamond), 0u);
}

TEST_F(FloatingWordsTest, EnergyOrbsFillTheWidgetUpToTheLevelsCrownPower) {
    Tables().GetLevelByID(6)->crownPower = 3;
    ShootMediator* m = Load(6);
    ASSERT_NE(m, nullptr);
    CrownAccessInfo* widget = view_->scoreView.Get()->crownAccessInfo.Get();
    ASSERT_NE(widget, nullptr);
    const struct {
        int combo;
        int orbs;    // orbs made so far
        int energy;  // cells filled once they have flown
    } shots[] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 3, 3}};
    for (const auto& s : shots) {
        SCOPED_TRACE(s.combo);
        m->CurPlayer->combo = s.combo;  // the match's multi-hit count
        ctrl_->FloatingEnergon(view_, {0, 0, 35});
        EXPECT_EQ(Items("Energon(Clone)").size(), static_cast<size_t>(s.orbs));
        if (s.combo <= 3) {
            km::GameObject* orb = Items("Energon(Clone)").back();
            EXPECT_TRUE(orb->IsActiveSelf());
            ExpectNear(orb->GetTransform().GetLocalPosition(), CanvasPoint({0, 1, 35}));
        }
        StepFor(1.5);
        EXPECT_EQ(widget->energyCount, s.energy);
    }
    // Without a score bar nothing happens.
    view_->scoreView = {};
    m->CurPlayer->combo = 1;
    widget->energyCount = 0;
    ctrl_->FloatingEnergon(view_, {0, 0, 35});
    EXPECT_EQ(Items("Energon(Clone)").size(), 3u);
}

TEST_F(FloatingWordsTest, TheTargetLogoStandsOffTheHitByTheShootersTurnAndFliesToTheHeart) {
    // (pitch, yaw) as read back from the shooter, at 30 units or nearer (d = 1) and at 60 (d = 2).
    const struct {
        float pitch, yaw, distance;
        glm::vec3 point;  // from hit (0, 0, 40)
    } cases[] = {
        {15.0f, 0.0f, 30.0f, {0.0f, -5.0f, 40.0f}},  // up to 22: k = p / 15, f = -5
        {22.0f, 0.0f, 10.0f, {0.0f, -5.0f * 22.0f / 15.0f, 40.0f}},
        {338.0f, 0.0f, 30.0f, {0.0f, 13.0f, 40.0f}},  // past 22: -22, k = |p| / 22, f = 13
        {23.0f, 0.0f, 60.0f, {0.0f, 13.0f * 337.0f / 22.0f * 2.0f, 40.0f}},
        {0.0f, 15.0f, 30.0f, {9.0f, 0.0f, 40.0f}},     // up to 15: as it is
        {0.0f, 345.0f, 60.0f, {-18.0f, 0.0f, 40.0f}},  // past 15: -15
        {0.0f, 16.0f, 30.0f, {-344.0f / 15.0f * 9.0f, 0.0f, 40.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pitch) + " " + std::to_string(c.yaw));
        ExpectNear(FightFloatingWordContrl::TargetLogoPoint(c.pitch, c.yaw, c.distance, {0, 0, 40}), c.point);
    }
    km::Transform& probe = km::GameObject::Create("Probe")->GetTransform();
    probe.SetLocalRotation(km::math::Euler(-10.0f, -5.0f, 0.0f));
    ExpectNear(FightFloatingWordContrl::GetInspectorRotationValueMethod(probe), {350.0f, 355.0f, 0.0f});

    UIManager::isNewCrownSettle = true;
    Tables().GetLevelByID(6)->fittedWeapon = 0;  // a rifle level: the heart
    ASSERT_NE(Load(6), nullptr);
    CrownAccessInfo* widget = view_->scoreView.Get()->crownAccessInfo.Get();
    ASSERT_NE(widget, nullptr);
    widget->go_heart_red.Get()->GetGameObject()->SetActive(false);
    const Shooter* shooter = view_->shooter.Get();
    const glm::vec3 angles =
        FightFloatingWordContrl::GetInspectorRotationValueMethod(shooter->GetTransform());
    const glm::vec3 hit(0, 0, 40);
    const glm::vec3 point = FightFloatingWordContrl::TargetLogoPoint(
        angles.x, angles.y, glm::distance(shooter->GetTransform().GetPosition(), hit), hit);
    ctrl_->FloatingTargetLogo(view_, hit);
    const auto logos = Items("TargetLogo(Clone)");
    ASSERT_EQ(logos.size(), 1u);
    EXPECT_TRUE(logos[0]->IsActiveSelf());
    ExpectNear(logos[0]->GetTransform().GetLocalPosition(), CanvasPoint(point));
    StepFor(1.5);
    EXPECT_FALSE(logos[0]->IsActiveSelf()) << "flown onto the heart";
    EXPECT_TRUE(widget->go_heart_red.Get()->GetGameObject()->IsActiveSelf());
    UIManager::isNewCrownSettle = false;
}

}  // namespace
}  // namespace hudtest
