/*
 * Builds life bars by hand or through their manager, reports hits to them and steps the frame loop
 * in tenths of a second to see what they show at each moment. The pip bar gives every life but the
 * last a pip, empties one some time after each hit and breaks its shield with the last. The slider
 * bar moves one value at once and lets a second trail behind it. The remaining tests cover the
 * manager that makes damage texts, blast tips and bars under a common holder. Hand-built bars are
 * wired while inactive and activated last; the tests that use real templates set the resource root
 * first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/content/Template.h"
#include "engine/loop/FrameLoop.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "src/targets/TargetsFixture.h"
#include "targets/behaviours/burst/BlastingPromptCtrl.h"
#include "targets/lifebars/HaemalStrandInfo.h"
#include "targets/lifebars/LifebarManager.h"
#include "targets/lifebars/PracticeHeamalStrans.h"
#include "targets/lifebars/RoleHaemalStrandCtrl.h"
#include "targets/model/TargetObject.h"
#include "targets/monsters/EnemyController.h"

namespace lifebartest {
namespace {

// The three members describe the bar built last. Each call of Bar replaces them, so a test that
// needs the pips of an earlier bar must look at them before building the next.
class LifeBarTest : public targettest::TargetsTest {
protected:
    std::vector<km::Image*> fills;
    std::vector<km::GameObject*> pips;
    km::GameObject* shield = nullptr;

    void SetUp() override {
        TargetsTest::SetUp();
        // A fixed step of 1000 s is far longer than the few seconds a test steps through, which
        // leaves the ordinary frames as the only thing that moves time on.
        km::Time::SetFixedDeltaTime(1000.0);
    }

    // A bar of four pips (hidden in the template, full), a 20-wide background, a shield at
    // (1, 2, 3) and a break effect.
    HaemalStrandInfo* Bar() {
        // Without clearing, fills[1] would still mean a pip of the previous bar when a test builds
        // several.
        fills.clear();
        pips.clear();
        km::GameObject* bar = km::GameObject::Create("Bar");
        // Inactive until line-up of children and handles is done, so that activation at the end
        // finds every reference set.
        bar->SetActive(false);
        auto* info = bar->AddComponent<HaemalStrandInfo>();
        km::GameObject* bg = km::GameObject::Create("BG");
        bg->GetTransform().SetParent(&bar->GetTransform());
        auto* rect = bg->AddComponent<km::RectTransform>();
        // The width of 20 is the base that OnInit widens by 16 for each pip shown.
        rect->SetSizeDelta({20, 14});
        info->mContentBG = rect->GetHandleAs<km::RectTransform>();
        for (int i = 0; i < 4; ++i) {
            km::GameObject* pip = km::GameObject::Create("pip");
            pip->GetTransform().SetParent(&bar->GetTransform());
            pip->SetActive(false);
            km::GameObject* fill = km::GameObject::Create("Fill");
            fill->GetTransform().SetParent(&pip->GetTransform());
            auto* image = fill->AddComponent<km::Image>();
            image->SetFillAmount(1.0f);
            // The image, the pip and the bar's own list are filled in the same pass, so one index
            // means the same pip in all three.
            fills.push_back(image);
            pips.push_back(pip);
            info->mTrans.push_back(pip->GetHandle());
        }
        shield = km::GameObject::Create("Shield");
        shield->GetTransform().SetParent(&bar->GetTransform());
        shield->GetTransform().SetPosition({1, 2, 3});
        info->shield = shield->GetHandle();
        // The resolver may return null for any name because this template refers to no other
        // asset.
        info->goFX = km::Template::FromJson(
            nlohmann::json::parse(
                R"({"type": "template", "root": {"name": "Break", "components": [{"type": "ParticleSystem"}]}})"),
            "Break", "Break.json", [](std::string_view) -> km::AssetRef { return nullptr; });
        auto* ani = bar->AddComponent<km::ClipPlayer>();
        // With automatic play off, the hit clip can be playing only because a hit started it.
        ani->SetPlayAutomatically(false);
        ani->AddClip(std::make_shared<km::AnimationClip>(HaemalStrandInfo::kHitClip, 1.0f));
        info->ani = ani->GetHandleAs<km::ClipPlayer>();
        bar->SetActive(true);
        return info;
    }
    static bool Shown(const km::Component* c) { return c->GetGameObject()->IsActiveSelf(); }
};

// A life of 1 gives currHP 0, as the last life has no pip, and the background keeps its width of
// 20. Two seconds after the killing hit the bar must still be hidden, so neither the hit nor a
// delayed step may show it.
TEST_F(LifeBarTest, ALifeOfOneShowsNoPipsAndItsKillingHitChangesNothing) {
    HaemalStrandInfo* bar = Bar();
    bar->OnInit(1);
    EXPECT_EQ(bar->currHP, 0);
    EXPECT_FALSE(Shown(bar));
    for (km::GameObject* p : pips)
        EXPECT_FALSE(p->IsActiveSelf());
    EXPECT_EQ(bar->mContentBG.Get()->GetSizeDelta(), glm::vec2(20, 14));
    bar->OnBeingHit(0);
    km::FrameLoop::Step(20, 0.1);
    EXPECT_FALSE(Shown(bar));
}

// OnBeingHit takes the life left, and the pip it empties has that number less one: 2 left empties
// pip 1, and 1 left empties pip 0. Three lives show two pips, which makes the width 20 + 2 x 16 =
// 52.
TEST_F(LifeBarTest, ALifeOfThreeEmptiesItsPipsLastFirstThenBreaksTheShieldAndHides) {
    HaemalStrandInfo* bar = Bar();
    bar->OnInit(3);
    EXPECT_TRUE(pips[0]->IsActiveSelf() && pips[1]->IsActiveSelf());
    EXPECT_FALSE(pips[2]->IsActiveSelf());
    EXPECT_EQ(bar->mContentBG.Get()->GetSizeDelta(), glm::vec2(20 + 2 * 16, 14));

    bar->OnBeingHit(2);
    EXPECT_TRUE(Shown(bar));
    EXPECT_TRUE(bar->ani.Get()->IsPlaying(HaemalStrandInfo::kHitClip));
    EXPECT_FLOAT_EQ(bar->ani.Get()->GetState(HaemalStrandInfo::kHitClip)->Speed(), 0.18f);
    km::FrameLoop::Step(5, 0.1);  // 0.5 s: the emptying starts
    EXPECT_FLOAT_EQ(fills[1]->GetFillAmount(), 1.0f);
    km::FrameLoop::Step(1, 0.1);
    // At 0.6 s after the hit the fill is on its way; only the open range is checked, so the exact
    // curve is left free. At 0.8 s it must be at zero.
    EXPECT_GT(fills[1]->GetFillAmount(), 0.0f);
    EXPECT_LT(fills[1]->GetFillAmount(), 1.0f);
    km::FrameLoop::Step(2, 0.1);
    EXPECT_FLOAT_EQ(fills[1]->GetFillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(fills[0]->GetFillAmount(), 1.0f);
    // The break belongs to the last pip alone, so emptying pip 1 must not have made the effect
    // yet.
    EXPECT_EQ(km::GameObject::Find("Break(Clone)"), nullptr);

    bar->OnBeingHit(1);
    km::FrameLoop::Step(8, 0.1);  // pip 1 empty
    EXPECT_FLOAT_EQ(fills[0]->GetFillAmount(), 0.0f);
    km::GameObject* fx = km::GameObject::Find("Break(Clone)");
    ASSERT_NE(fx, nullptr);
    // The effect appears where the shield stands, at the position given to it in Bar.
    EXPECT_EQ(fx->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(Shown(bar));
    km::FrameLoop::Step(6, 0.1);  // hidden 0.5 s after the break, but kept in the scene
    EXPECT_FALSE(Shown(bar));
    EXPECT_EQ(CountLog("FX IS NULL"), 0);
}

// Hits 0.2 s apart overlap and don't queue. After 0.8 s the first pip has had its full time, while
// the second has had only 0.6 s and is still part full; 0.3 s later it is empty too.
TEST_F(LifeBarTest, HitsCloseTogetherRunTheirOwnEmptyingAndALifeBeyondThePipsChangesNone) {
    HaemalStrandInfo* bar = Bar();
    bar->OnInit(4);
    bar->OnBeingHit(3);
    km::FrameLoop::Step(2, 0.1);
    bar->OnBeingHit(2);
    km::FrameLoop::Step(6, 0.1);  // the first pip is empty, the second on its way
    EXPECT_FLOAT_EQ(fills[2]->GetFillAmount(), 0.0f);
    EXPECT_GT(fills[1]->GetFillAmount(), 0.0f);
    km::FrameLoop::Step(3, 0.1);
    EXPECT_FLOAT_EQ(fills[1]->GetFillAmount(), 0.0f);

    HaemalStrandInfo* other = Bar();
    other->OnInit(2);
    // A life of 9 would address pip 8, which none of the four is. The bar shows itself all the
    // same, and no fill changes.
    other->OnBeingHit(9);
    km::FrameLoop::Step(10, 0.1);
    EXPECT_TRUE(Shown(other));
    for (km::Image* f : fills)
        EXPECT_FLOAT_EQ(f->GetFillAmount(), 1.0f);

    // A hit that takes no life addresses the pip one beyond those shown: the template's pip of
    // that index empties again each time.
    HaemalStrandInfo* same = Bar();
    same->OnInit(2);
    for (int i = 0; i < 2; ++i) {
        // Refilled on each pass, since a pip left empty by the first would hide a second hit that
        // did nothing.
        fills[1]->SetFillAmount(1.0f);
        same->OnBeingHit(2);
        km::FrameLoop::Step(8, 0.1);
        EXPECT_FLOAT_EQ(fills[1]->GetFillAmount(), 0.0f);
        EXPECT_FALSE(pips[1]->IsActiveSelf());
    }

    // The delayed emptying does nothing once its bar is gone.
    HaemalStrandInfo* gone = Bar();
    gone->OnInit(3);
    gone->OnBeingHit(1);
    // Destroyed while the emptying still waits. The 1.5 s stepped afterwards cover the whole delay
    // and fade, and the test passes if they run without touching the dead bar.
    km::GameObject::Destroy(gone->GetGameObject());
    km::FrameLoop::Step(15, 0.1);
}

// The target stands at (4, 0, 30) and its bone one unit above. The bar is expected half a unit
// lower in x, three units above the target's origin and so two above the bone, at the same depth.
TEST_F(LifeBarTest, ThePipBarFollowsItsAnchorsAndTurnsWithTheTrackingCamera) {
    // Set before Init, which makes the bar from the content's template.
    km::Resources::SetRoot(std::string(KM_SOURCE_DIR) + "/content/resources");
    km::GameObject* cam = km::GameObject::Create("Trackor");
    cam->AddComponent<km::Camera>();
    cam->GetTransform().SetRotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
    km::GameObject* target = km::GameObject::Create("target");
    km::GameObject* bone = km::GameObject::Create("bone");
    bone->GetTransform().SetParent(&target->GetTransform());
    bone->GetTransform().SetLocalPosition({0, 1, 0});
    auto* ctrl = target->AddComponent<RoleHaemalStrandCtrl>();
    ctrl->haemalStrandPos = target->GetHandle();
    ctrl->bonePoint = bone->GetHandle();
    target->GetTransform().SetPosition({4, 0, 30});
    ctrl->Init(3);
    HaemalStrandInfo* info = ctrl->haemalStrandInfo.Get();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->currHP, 2);
    EXPECT_FALSE(Shown(info));
    km::FrameLoop::Step(1, 0.1);
    EXPECT_EQ(info->GetTransform().GetPosition(), glm::vec3(3.5f, 3.0f, 30.0f));
    // Two unit quaternions with a dot product of 1 are the same rotation, so the bar copies the
    // camera's turn.
    EXPECT_NEAR(glm::dot(info->GetTransform().GetRotation(), cam->GetTransform().GetRotation()), 1.0f, 1e-5f);
    ctrl->OnBeingHit(2);
    EXPECT_TRUE(Shown(info));
}

// The first slider jumps to life left over full life, and the second follows it down. With a full
// life of 4, a report of 2 sets the first to 0.5 at once; the second lies between 0.5 and 1 after
// 0.2 s and has arrived by 0.6 s.
TEST_F(LifeBarTest, TheSliderBarShowsOnTheFirstReportTrailsInHalfASecondAndEmptiesAtDeath) {
    km::GameObject* obj = km::GameObject::Create("HpSlider");
    obj->SetActive(false);
    auto* bar = obj->AddComponent<PracticeHeamalStrans>();
    km::GameObject* visible = km::GameObject::Create("Visible");
    visible->GetTransform().SetParent(&obj->GetTransform());
    visible->SetActive(false);
    bar->mObj = visible->GetHandle();
    km::Slider* sliders[2];
    // The loop variable is a reference to the pointer, so each pass fills its slot in the array.
    for (km::Slider*& s : sliders) {
        km::GameObject* o = km::GameObject::Create("slider");
        o->GetTransform().SetParent(&visible->GetTransform());
        o->AddComponent<km::RectTransform>();
        s = o->AddComponent<km::Slider>();
    }
    bar->enemyHp = sliders[0]->GetHandleAs<km::Slider>();
    bar->enemyHpBg = sliders[1]->GetHandleAs<km::Slider>();
    obj->SetActive(true);
    TargetObject target;
    // Must be set before Init, which takes the life at that moment as the full bar.
    target.m_life = 4;
    bar->Init(&target);
    EXPECT_EQ(sliders[0]->GetValue(), 1.0f);
    EXPECT_EQ(sliders[1]->GetValue(), 1.0f);

    // Without a path walker the bar stays and logs every frame.
    km::FrameLoop::Step(3, 0.1);
    EXPECT_EQ(CountLog("can not found the pos of lifeBar"), 3);

    bar->OnMonsterAttacked(2);
    EXPECT_TRUE(visible->IsActiveSelf());
    EXPECT_FLOAT_EQ(sliders[0]->GetValue(), 0.5f);
    km::FrameLoop::Step(2, 0.1);
    EXPECT_GT(sliders[1]->GetValue(), 0.5f);
    EXPECT_LT(sliders[1]->GetValue(), 1.0f);
    km::FrameLoop::Step(4, 0.1);
    EXPECT_FLOAT_EQ(sliders[1]->GetValue(), 0.5f);

    bar->OnMonsterAttacked(1);
    km::FrameLoop::Step(1, 0.1);
    // Death comes 0.1 s into the trail toward 0.25. A trail still running would write a value
    // above zero over the next 0.6 s, so both sliders at zero show that it was stopped.
    bar->OnMonsterDie();  // the trailing value stops with it
    km::FrameLoop::Step(6, 0.1);
    EXPECT_EQ(sliders[0]->GetValue(), 0.0f);
    EXPECT_EQ(sliders[1]->GetValue(), 0.0f);
    EXPECT_FALSE(obj->IsActiveSelf());
}

// The scale is the distance over 70, held at 0.8 from 56 on since 56 / 70 is 0.8. Below 30 it is a
// flat 0.3 and from 70 up a flat 1.2, so it jumps at both ends: 29.9 gives 0.3 where 30 gives
// about 0.43.
TEST_F(LifeBarTest, DamageTextsScaleWithDistanceAndWaitForTheirTemplate) {
    km::GameObject* view = km::GameObject::Create("view");
    auto* bars = view->AddComponent<LifebarManager>();
    struct Case {
        float d, scale;
    } cases[] = {{0.0f, 0.3f},  {29.9f, 0.3f}, {30.0f, 30.0f / 70.0f}, {40.0f, 40.0f / 70.0f},
                 {56.0f, 0.8f}, {69.9f, 0.8f}, {70.0f, 1.2f},          {500.0f, 1.2f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(bars->TextScale(c.d), c.scale) << c.d;

    // Before the template has loaded no text is made, but the holder is.
    EXPECT_EQ(bars->CreatFloatText(nullptr, nullptr, nullptr), nullptr);
    EXPECT_NE(km::GameObject::Find(LifebarManager::kHolderName), nullptr);

    km::Resources::SetRoot(std::string(KM_SOURCE_DIR) + "/content/resources");
    // The template arrives over some frames, and only then can a text be made. The new text goes
    // under the same holder that the earlier call created.
    km::FrameLoop::Step(10, 0.1);
    ASSERT_NE(bars->textPrefab, nullptr);
    km::GameObject* text = bars->CreatFloatText(nullptr, nullptr, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetTransform().GetParent(), &bars->mTrans.Get()->GetTransform());
}

TEST_F(LifeBarTest, BlastTipsAreMadeHiddenUnderTheHolder) {
    km::Resources::SetRoot(std::string(KM_SOURCE_DIR) + "/content/resources");
    km::GameObject* view = km::GameObject::Create("view");
    auto* bars = view->AddComponent<LifebarManager>();
    TargetObject target;
    km::GameObject* tip = bars->CreatBlastTip(&target);
    ASSERT_NE(tip, nullptr);
    km::GameObject* holder = km::GameObject::Find(LifebarManager::kHolderName);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(tip->GetTransform().GetParent(), &holder->GetTransform());
    auto* prompt = tip->GetComponent<BlastingPromptCtrl>();
    ASSERT_NE(prompt, nullptr);
    // The tip object exists from the start, but its visible root stays hidden until something
    // shows it.
    EXPECT_FALSE(prompt->goRoot.Get()->IsActiveSelf());
    // The slider template makes both kinds of bar.
    km::GameObject* slider = bars->CreatEnemyLifebar(&target);
    ASSERT_NE(slider, nullptr);
    // The bar keeps the address of the target it was made for, so the target has to live as long
    // as the bar uses it.
    EXPECT_EQ(slider->GetComponent<PracticeHeamalStrans>()->targetObj, &target);
    EXPECT_FALSE(slider->GetComponent<PracticeHeamalStrans>()->mObj.Get()->IsActiveSelf());
    km::GameObject* mesh = bars->CreatLifebar(&target);
    ASSERT_NE(mesh, nullptr);
}

}  // namespace
}  // namespace lifebartest
