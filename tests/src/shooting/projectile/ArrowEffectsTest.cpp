// The arrow's look: the fading decal, the trail effect's renderer and the spinning model.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "shooting/projectile/ArrowDecals.h"
#include "shooting/projectile/ArrowFlyEffectshizibiao.h"
#include "shooting/projectile/ArrowFxDelay.h"
#include "src/shooting/ShootingFixture.h"

namespace shootingtest {
namespace {

// Checks what the arrow's visual parts do over stepped frames: a decal that loses alpha until it
// deactivates itself, a trail whose renderer follows play and stop, and a model turned by a
// randomly drawn angle. Components are wired by hand through handles, then frames are run and the
// scene state is read.
class ArrowEffectsTest : public ShootingTest {};

TEST_F(ArrowEffectsTest, ADecalFadesAndHidesItselfByItsStartingAlpha) {
    const struct {
        float alpha;
        int frames;  // alpha / 0.002, give or take one frame of rounding
    } cases[] = {{0.5f, 250}, {1.0f, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        km::GameObject* obj = km::GameObject::Create("Scar");
        auto* image = obj->AddComponent<km::SpriteRenderer>();
        auto* decal = obj->AddComponent<ArrowDecals>();
        decal->image = image->GetHandleAs<km::SpriteRenderer>();
        decal->decalColor = {1, 0, 0, c.alpha};
        decal->ShowDecal({0, 1, 10}, {0, 0, 1});
        // An exact comparison works here because no frame has run since ShowDecal, so the fade has
        // not taken anything off yet.
        EXPECT_EQ(image->GetColor(), glm::vec4(1, 0, 0, c.alpha));
        EXPECT_NEAR(obj->GetTransform().GetPosition().z, 9.0f, 1e-4f) << "one unit before the hit point";
        int shown = 0;
        // The loop ends when the decal deactivates its own object. The cap of 1000 is twice the
        // longest expected fade, so a decal that stays visible fails the count instead of hanging
        // the test.
        while (obj->IsActiveSelf() && shown < 1000) {
            Frames(1);
            ++shown;
        }
        EXPECT_NEAR(shown, c.frames, 1);
    }
}

TEST_F(ArrowEffectsTest, ATrailEffectSwitchesItsRendererWithThePlayAndTheStop) {
    km::GameObject* obj = km::GameObject::Create("Trail");
    auto* ps = obj->AddComponent<km::ParticleSystem>();
    auto* trail = obj->AddComponent<km::TrailRenderer>();
    // Switched off first, so the enabled check after the play proves that the effect turned it on.
    trail->SetEnabled(false);
    auto* fx = obj->AddComponent<ArrowFxDelay>();
    fx->mRenderer = trail->GetHandleAs<km::TrailRenderer>();
    fx->mPs.push_back(ps->GetHandleAs<km::ParticleSystem>());
    fx->delay = 0.5f;
    // The calls go through the base pointer, the type that ArrowEffectManager's cache returns, and
    // still have to reach the renderer that only ArrowFxDelay knows.
    DelayDisable* base = fx;
    base->PlayEff({1, 2, 3}, nullptr, true);
    EXPECT_TRUE(trail->IsEnabled());
    EXPECT_EQ(obj->GetTransform().GetPosition(), glm::vec3(1, 2, 0)) << "world placement, z from the effect";
    base->StopEff();
    EXPECT_FALSE(trail->IsEnabled());
    // Under a parent: local pose kept, the parent's layer, stopped `delay` later.
    km::GameObject* parent = km::GameObject::Create("Arrow");
    parent->SetLayer(km::Layers::NameToLayer("Target"));
    fx->PlayEff(&parent->GetTransform());
    EXPECT_EQ(obj->GetTransform().GetParent(), &parent->GetTransform());
    EXPECT_EQ(obj->GetLayer(), parent->GetLayer());
    EXPECT_TRUE(trail->IsEnabled());
    EXPECT_TRUE(ps->IsPlaying());
    // The delay of 0.5 s is 30 frames at 60 a second; one more frame leaves room for rounding.
    Frames(31);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(trail->IsEnabled());
}

TEST_F(ArrowEffectsTest, AModelSpinsTenToFortyNineDegreesAFrameEitherWay) {
    bool left = false, right = false;
    // Fixed seeds make the draws repeatable, and thirty of them are enough for both directions to
    // turn up.
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        km::Random::Global().Seed(seed);
        km::GameObject* model = km::GameObject::Create("Model");
        km::GameObject* obj = km::GameObject::Create("Arrow");
        // The object is inactive while the component is added, so arrowModel is set before
        // activation. The angle is drawn on activation: it is read right after SetActive(true),
        // before any frame.
        obj->SetActive(false);
        auto* spin = obj->AddComponent<ArrowFlyEffectshizibiao>();
        spin->arrowModel = model->GetHandle();
        obj->SetActive(true);
        const float a = std::fabs(spin->change);
        EXPECT_GE(a, 10.0f);
        EXPECT_LE(a, 49.0f);
        EXPECT_EQ(a, std::floor(a));
        (spin->change > 0 ? right : left) = true;
        Frames(1);
        // The model starts unturned, so one frame leaves exactly one step of rotation. Repeat
        // brings a negative step into the range of the Euler angles: -10 becomes 350.
        EXPECT_NEAR(km::math::EulerAngles(model->GetTransform().GetLocalRotation()).z,
                    km::math::Repeat(spin->change, 360.0f), 1e-2f);
        km::GameObject::Destroy(obj);
    }
    EXPECT_TRUE(left && right);
}

}  // namespace
}  // namespace shootingtest
