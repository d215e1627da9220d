// The crate and fruit demos on their scenes: the crate's three buttons with its wood pieces and
// light fade, and the fruits' spin, click, swipe and release bursts with their reset.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/content/DelayedCalls.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/RectUtility.h"
#include "src/data/PlayerFixture.h"
#include "targets/behaviours/burst/ExplodingFruit.h"
#include "tools/Demos/Crate_Explode.h"
#include "tools/Demos/DemoFruit.h"
#include "tools/Demos/DemoManager.h"

namespace {

constexpr double kDt = 1.0 / 60.0;

// Loads the demo scenes from the source content and drives them with made-up input at 60 frames a
// second. An input frame is always set before the step that should see it, and what a test sets
// last stays in force for the steps that follow.
class DemosTest : public corvane::test::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // A fixed step of 1000 s is far longer than any of these tests run, so none comes due.
        km::Time::SetFixedDeltaTime(1000.0);
        km::Resources::SetRoot(std::filesystem::path(KM_SOURCE_DIR) / "content" / "resources");
        km::Layers::Load(std::string(KM_SOURCE_DIR) + "/content/layers.json");
    }
    // Adding 0.5 rounds to the nearest frame. Without it a quotient just under a whole number,
    // such as 3.9 s at 234 frames, could lose one.
    static void Seconds(double s) { km::FrameLoop::Step(static_cast<int>(s / kDt + 0.5), kDt); }
    static void Press(int key) {
        km::InputFrame down;
        down.keys.push_back({key, true});
        km::Input::BeginFrame(down);
        km::FrameLoop::Step(1, kDt);
        // The release is only set here and no frame is run for it; the next step a test makes will
        // see it.
        km::InputFrame up;
        up.keys.push_back({key, false});
        km::Input::BeginFrame(up);
    }
    // One frame with the pointer (finger 0) at `screen` in `phase`; after an end, the input
    // holds nothing from then on.
    static void Pointer(glm::vec2 screen, km::TouchPhase phase) {
        km::InputFrame f;
        f.touches.push_back({0, phase, screen});
        km::Input::BeginFrame(f);
        km::FrameLoop::Step(1, kDt);
        if (phase == km::TouchPhase::Ended) km::Input::BeginFrame({});
    }
};

TEST_F(DemosTest, TheCrateExplodesFreezesItsFadeAndComesBack) {
    km::SceneManager::LoadScene("CrateDemo");
    // The crate's start-up runs in this frame, and the starting brightness is read only after it.
    km::FrameLoop::Step(1, kDt);
    Crate_Explode* crate = km::SceneManager::FindFirst<Crate_Explode>();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->fadeStart, 30.0f);
    km::Light* light = crate->ExplodeLight.Get();
    ASSERT_NE(light, nullptr);
    Press('z');  // Fire1
    EXPECT_FALSE(crate->Crate->IsActiveSelf());
    EXPECT_TRUE(crate->CrateExplode->IsActiveSelf());
    EXPECT_TRUE(crate->CrateExplode->GetComponent<km::ClipPlayer>()->IsPlaying(Crate_Explode::kClip));
    for (km::ParticleSystem* p :
         {crate->ExplodeVideoParticles.Get(), crate->ExplodeVideoParticles_Ground.Get(),
          crate->SmokeParticles.Get(), crate->SparkParticles.Get()})
        EXPECT_TRUE(p && p->IsPlaying());
    EXPECT_TRUE(crate->ExplodeAudio->IsPlaying());
    EXPECT_TRUE(crate->ScorchMark->IsActiveSelf());
    int pieces = 0;
    // Every piece must have its texture moved by half its width, and the count afterwards guards
    // against an empty or short list.
    for (const auto& h : crate->WoodPieces()) {
        ASSERT_NE(h.Get(), nullptr);
        EXPECT_EQ(h->GetComponent<km::Renderer>()->GetMaterial()->GetTextureOffset("_MainTex"),
                  glm::vec2(0.5f, 0.0f));
        ++pieces;
    }
    EXPECT_EQ(pieces, 40);
    Seconds(0.5);
    // The press itself ran one frame, so 31 frames have passed and a linear fade stands near 14.5,
    // inside the tolerance of 1.
    EXPECT_NEAR(light->intensity, 15.0f, 1.0f) << "30 to 0 in 1 s";
    Press('x');  // Fire2 freezes the fade
    // Read after the frame that handled the key. The second that follows would be long enough for
    // a running fade to reach 0, so equality shows that it is held.
    const float held = light->intensity;
    Seconds(1.0);
    EXPECT_EQ(light->intensity, held);
    EXPECT_TRUE(crate->SparkParticles->IsPaused());
    Press('c');  // Fire3
    // The third button undoes the first: the whole crate shows again, and the pieces, scorch mark
    // and smoke are gone.
    EXPECT_TRUE(crate->Crate->IsActiveSelf());
    EXPECT_FALSE(crate->CrateExplode->IsActiveSelf());
    EXPECT_FALSE(crate->ScorchMark->IsActiveSelf());
    EXPECT_FALSE(crate->SmokeParticles->IsPlaying());
}

// Loads the fruit scene and finds its manager. A failed assertion in this set-up keeps the test
// body from running, so the tests can use the manager and its three fruits without checking again.
class FruitDemoTest : public DemosTest {
protected:
    void SetUp() override {
        DemosTest::SetUp();
        km::SceneManager::LoadScene("FruitDemo");
        km::FrameLoop::Step(2, kDt);
        manager = km::SceneManager::FindFirst<DemoManager>();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->demoFruits.size(), 3u);
    }
    DemoFruit* Fruit(int i) { return manager->demoFruits[static_cast<size_t>(i)].Get(); }
    // Projects the fruit's current position through the main camera, so pointer positions follow
    // the scene's layout and are not fixed numbers.
    glm::vec2 ScreenOf(DemoFruit* f) {
        return km::RectUtility::WorldToScreenPoint(km::Camera::Main(), f->GetTransform().GetPosition());
    }
    static bool Exploded(DemoFruit* f) { return f->state == DemoFruit::State::ExplodingFruit; }
    DemoManager* manager = nullptr;
};

TEST_F(FruitDemoTest, EveryFruitSpinsOnTheDemoLayer) {
    for (int i = 0; i < 3; ++i) {
        DemoFruit* f = Fruit(i);
        EXPECT_EQ(f->GetGameObject()->GetLayer(), DemoManager::kFruitLayer);
        EXPECT_GE(f->kRotationSpeed, 200.0f);
        EXPECT_LE(f->kRotationSpeed, 300.0f);
        EXPECT_NEAR(glm::length(f->rotationAxis), 1.0f, 1e-4f);
        EXPECT_EQ(f->explodingFruit, f->GetGameObject()->GetComponent<ExplodingFruit>());
    }
    DemoFruit* f = Fruit(0);
    const glm::quat before = f->GetTransform().GetLocalRotation();
    Seconds(0.5);
    // Multiplying by the inverse of the earlier rotation leaves only the turn made in between. At
    // 200 to 300 degrees a second, half a second gives 100 to 150 degrees, well short of a full
    // turn, so the angle is not ambiguous.
    const float turned =
        glm::degrees(glm::angle(glm::inverse(before) * f->GetTransform().GetLocalRotation()));
    EXPECT_NEAR(turned, 0.5f * f->kRotationSpeed, 1.0f);
}

TEST_F(FruitDemoTest, AClickBurstsAFruitThatIsWholeAgainFourSecondsLater) {
    DemoFruit* f = Fruit(1);
    Pointer(ScreenOf(f), km::TouchPhase::Began);
    EXPECT_TRUE(Exploded(f));
    EXPECT_TRUE(f->explodingFruit->hasExploded);
    EXPECT_TRUE(km::DelayedCalls::IsInvoking(*f, "Reset"));
    // A press that lands on a fruit bursts it and does not start a drag.
    EXPECT_FALSE(manager->isDragging);
    Pointer(ScreenOf(f), km::TouchPhase::Ended);  // a release over a bursting fruit is ignored
    // Counting the release frame, 235 frames or about 3.92 s have passed since the burst, just
    // short of the reset at 4 s. The next 12 frames bring it to about 4.12 s.
    Seconds(3.9);
    EXPECT_TRUE(Exploded(f));
    Seconds(0.2);
    EXPECT_FALSE(Exploded(f));
    EXPECT_FALSE(f->explodingFruit->hasExploded);
}

TEST_F(FruitDemoTest, ASwipeBurstsTheFruitItCrossesOnLeavingAndEndsTheDrag) {
    DemoFruit* f = Fruit(1);
    const glm::vec2 at = ScreenOf(f);
    // The drag has to begin beside the fruit, since a press on it would burst it at once.
    Pointer(at + glm::vec2(-300, 0), km::TouchPhase::Began);
    EXPECT_TRUE(manager->isDragging);
    Pointer(at + glm::vec2(-150, 0), km::TouchPhase::Moved);
    Pointer(at, km::TouchPhase::Moved);
    EXPECT_EQ(manager->slicedFruit.Get(), f);
    EXPECT_FALSE(Exploded(f)) << "not while over it";
    // 150 px a frame: the axis reads 15, 900 a second; smoothed twice from 0 (the drag began at
    // rest): 675.
    const glm::vec2 smoothed = manager->mouseVelocity;
    // Each frame closes half the gap to 900: from 0 to 450, then to 675.
    EXPECT_NEAR(smoothed.x, 675.0f, 0.5f);
    Pointer(at + glm::vec2(150, 0), km::TouchPhase::Moved);
    EXPECT_TRUE(Exploded(f));
    // Bursting ends the drag and clears its speed and remembered fruit although the pointer is
    // still down, so the same swipe does not go on to the next fruit.
    EXPECT_FALSE(manager->isDragging);
    EXPECT_EQ(manager->mouseVelocity, glm::vec2(0.0f));
    EXPECT_EQ(manager->slicedFruit.Get(), nullptr);
    EXPECT_FALSE(Exploded(Fruit(2)));
}

TEST_F(FruitDemoTest, AReleaseOverAShowingFruitBurstsIt) {
    DemoFruit* f = Fruit(2);
    const glm::vec2 at = ScreenOf(f);
    Pointer(at + glm::vec2(0, 300), km::TouchPhase::Began);
    Pointer(at + glm::vec2(0, 200), km::TouchPhase::Moved);
    // The pointer reaches the fruit only in the frame that ends the touch. No earlier move was
    // over it, so the burst comes from the release and not from a swipe leaving the fruit.
    Pointer(at, km::TouchPhase::Ended);
    EXPECT_TRUE(Exploded(f));
    EXPECT_FALSE(manager->isDragging);
}

}  // namespace
