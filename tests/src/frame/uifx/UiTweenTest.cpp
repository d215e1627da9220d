/*
 * Steps the interface tweens through frames of fixed length and checks positions, alpha and flags
 * on the way and at the end. A test adds the components to an inactive object, fills in the fields
 * and then activates it, which puts the target at its start value; Play or playOnAwake begins the
 * run. The game clock stands still throughout, so movement can only come from real time. The last
 * test covers the painted material instead, which needs no tween.
 */
#include <gtest/gtest.h>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frame/uifx/ChangeUIColor.h"
#include "frame/uifx/TweenCanvasAlpha.h"
#include "frame/uifx/TweenMoveRectTransformOffset.h"
#include "frame/uifx/TweenMoveRectTransformY.h"
#include "support/EngineTest.h"

namespace {

using tarvo::TweenCanvasAlpha;
using tarvo::TweenMoveRectTransformOffset;
using tarvo::TweenMoveRectTransformY;

// Ten such frames make up the 0.5 s runs below, so five frames are the halfway point.
constexpr double kDt = 0.05;

// Every test runs with the game clock paused: the interface tweens go by real time.
class UiTweenTest : public km::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        km::Time::SetTimeScale(0.0);
    }
    // An inactive object, so fields are set before the created hook runs.
    static km::GameObject* Inactive(const char* name) {
        km::GameObject* obj = km::GameObject::Create(name);
        obj->SetActive(false);
        return obj;
    }
    static void Frames(int n) { km::FrameLoop::Step(n, kDt); }
};

TEST_F(UiTweenTest, TheDefaultCurveIsTheStraightLine) {
    const TweenCanvasAlpha t;
    for (float p : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
        EXPECT_NEAR(t.animationCurve.Evaluate(p), p, 1e-6f) << p;
}

TEST_F(UiTweenTest, AlphaFadesOnRealTimeEndsExactlyAndSetsBlocking) {
    km::GameObject* obj = Inactive("Panel");
    auto* fade = obj->AddComponent<TweenCanvasAlpha>();
    fade->from = 0.0f;
    fade->to = 1.0f;
    fade->during = 0.5f;
    obj->SetActive(true);
    km::CanvasGroup* group = obj->GetComponent<km::CanvasGroup>();
    ASSERT_NE(group, nullptr);  // added for it
    // Activation alone applies `from`, before any Play, and an alpha of 0 turns raycast blocking
    // off.
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts);

    // Lets some real time pass first, so a run measured from zero instead of from Play would give
    // a wrong alpha below.
    Frames(1);  // real time 0.05
    fade->Play();
    Frames(5);  // 0.25 s after the start
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    EXPECT_TRUE(fade->mDoUpdate);
    Frames(5);
    // The end value is written exactly, hence no tolerance. The fade finishes on the tenth frame,
    // when the elapsed time reaches `during`, whereas the Y move further down needs one frame
    // more.
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FALSE(fade->mDoUpdate);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_DOUBLE_EQ(km::Time::GameTime(), 0.0);

    fade->PlayReverse();
    Frames(3);
    // Three frames are 0.15 s, or 0.3 of the run, so alpha is down from 1 to 0.7.
    EXPECT_NEAR(group->alpha, 1.0f - 0.15f / 0.5f, 1e-4f);
    Frames(10);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->blocksRaycasts);
}

TEST_F(UiTweenTest, TheDelayIsWaitedOnceOnly) {
    km::GameObject* obj = Inactive("Panel");
    auto* fade = obj->AddComponent<TweenCanvasAlpha>();
    fade->from = 0.0f;
    fade->to = 1.0f;
    fade->during = 0.5f;
    fade->delay = 1.0f;
    fade->playOnAwake = true;
    obj->SetActive(true);
    km::CanvasGroup* group = obj->GetComponent<km::CanvasGroup>();

    Frames(20);  // 1 s: not more than the delay yet
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    Frames(1);  // past it: the run starts now
    // The wait is used up by setting the field itself to 0, so a later Play finds nothing to wait
    // for.
    EXPECT_FLOAT_EQ(fade->delay, 0.0f);
    Frames(5);
    // Counted from the frame that ended the delay, not from activation: 0.25 s of 0.5 s.
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    Frames(10);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    fade->from = 1.0f;
    fade->to = 0.0f;
    fade->Play();
    Frames(5);
    // If the delay applied again, alpha would still be at an end value; 0.5 shows that the run
    // began at once.
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);  // no wait the second time
}

TEST_F(UiTweenTest, MovesGoUpAndDownForeverUntilStopped) {
    km::GameObject* obj = Inactive("Arrow");
    auto* rect = obj->AddComponent<km::RectTransform>();
    auto* move = obj->AddComponent<TweenMoveRectTransformY>();
    // The x values differ on purpose: any sideways movement would show up against the 7 checked
    // below.
    move->from = {7.0f, 0.0f};
    move->to = {99.0f, 100.0f};  // only y moves
    move->during = 0.5f;
    move->forever = true;
    move->playOnAwake = true;
    obj->SetActive(true);
    EXPECT_EQ(rect->GetAnchoredPosition(), glm::vec2(7, 0));

    Frames(5);
    EXPECT_NEAR(rect->GetAnchoredPosition().y, 50.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, 7.0f);
    Frames(5);                                                 // e == during: neither a step nor a flip
    // This is the value of the ninth frame, 0.45 / 0.5 of the way to 100, because the tenth frame
    // wrote nothing.
    EXPECT_NEAR(rect->GetAnchoredPosition().y, 90.0f, 1e-3f);  // no final snap
    Frames(1);                                                 // past the end: back down from now
    EXPECT_TRUE(move->mReverse);
    Frames(5);
    // The elapsed time restarts at the flip, so five frames later the arrow is halfway down from
    // 100.
    EXPECT_NEAR(rect->GetAnchoredPosition().y, 50.0f, 1e-3f);
    move->Stop();
    // Stop leaves the rectangle where it is, with no jump to either end.
    Frames(10);
    EXPECT_NEAR(rect->GetAnchoredPosition().y, 50.0f, 1e-3f);
}

TEST_F(UiTweenTest, AnOffsetMoveStartsWhereTheRectangleIsAndIgnoresTheXOffset) {
    km::GameObject* obj = Inactive("Hint");
    auto* rect = obj->AddComponent<km::RectTransform>();
    // Has to be set before activation, which reads it as `from` and adds the offset to get `to`:
    // 10 + 500 and 20 + 40.
    rect->SetAnchoredPosition({10, 20});
    auto* move = obj->AddComponent<TweenMoveRectTransformOffset>();
    move->offset = {500, 40};
    move->during = 1.0f;
    obj->SetActive(true);
    EXPECT_EQ(move->from, glm::vec2(10, 20));
    EXPECT_EQ(move->to, glm::vec2(510, 60));
    EXPECT_FALSE(move->mDoUpdate);

    move->Play();
    Frames(10);
    // Ten frames are half of the 1 s run: y goes from 20 to 20 + 0.5 * 40, while x stays at 10
    // although `to` holds 510.
    EXPECT_NEAR(rect->GetAnchoredPosition().x, 10.0f, 1e-4f);
    EXPECT_NEAR(rect->GetAnchoredPosition().y, 40.0f, 1e-3f);
    // Brings the run to 21 frames, 1.05 s, because reaching exactly 1 s would not end it.
    Frames(11);
    EXPECT_FALSE(move->mDoUpdate);  // not forever: stops past the end
}

TEST_F(UiTweenTest, ChangeUIColorPaintsItsOwnMaterialCopy) {
    km::GameObject* a = km::GameObject::Create("A");
    a->AddComponent<km::RectTransform>();
    a->AddComponent<km::Image>();
    auto* paint = a->AddComponent<tarvo::ChangeUIColor>();
    km::GameObject* b = km::GameObject::Create("B");
    b->AddComponent<km::RectTransform>();
    b->AddComponent<km::Image>();
    auto* other = b->AddComponent<tarvo::ChangeUIColor>();
    // Only one of the two is coloured. With a shared material the other would turn red as well
    // instead of staying white.
    paint->color = {1, 0, 0, 1};
    Frames(1);
    ASSERT_NE(paint->GetMaterial(), nullptr);
    EXPECT_NE(paint->GetMaterial(), other->GetMaterial());
    EXPECT_EQ(paint->GetMaterial()->GetColor("_Color"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(other->GetMaterial()->GetColor("_Color"), glm::vec4(1, 1, 1, 1));
}

}  // namespace
