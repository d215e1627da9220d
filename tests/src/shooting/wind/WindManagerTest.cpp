// The wind: the draw from the level's range and the pre-drawn values, the resistance from the wind
// talent (clamped), the removal, the turn into the shooter's frame, and the push on live particles.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/player/Player.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "shooting/wind/WindEffect.h"
#include "shooting/wind/WindManager.h"
#include "src/shooting/ShootingFixture.h"
#include "support/EngineTest.h"

namespace {

using WindManagerTest = km::test::EngineTest;
using shootingtest::ShootingTest;

// Exercises WindManager and the WindEffect component that reads it. CalcWind draws
// m_activatedWindForce from a round's range and recomputes windResistance from the talent;
// realWindWithBuff scales the force by one minus the resistance, and WindWithRotation turns that
// result into a given frame. The manager is a singleton, so the tests set its fields directly or
// call Init before they draw.
TEST_F(WindManagerTest, TheResistedWindTurnsWithTheShootersFrame) {
    WindManager& w = WindManager::Instance();
    w.m_activatedWindForce = {2, 1, 0};
    w.windResistance = 0.25f;
    EXPECT_EQ(w.realWind(), glm::vec3(2, 1, 0));
    EXPECT_EQ(w.realWindWithBuff(), glm::vec3(1.5f, 0.75f, 0));
    // Without a frame the resisted wind comes back unturned.
    EXPECT_EQ(w.WindWithRotation(nullptr), glm::vec3(1.5f, 0.75f, 0));
    km::GameObject* frame = km::GameObject::Create("Frame");
    frame->GetTransform().SetRotation(km::math::Euler(0, 90, 0));  // x right becomes -z
    const glm::vec3 turned = w.WindWithRotation(&frame->GetTransform());
    EXPECT_NEAR(turned.x, 0, 1e-5f);
    EXPECT_NEAR(turned.y, 0.75f, 1e-5f);
    EXPECT_NEAR(turned.z, -1.5f, 1e-5f);
    // Resistance 1 leaves a factor of 0, so the result is zero whatever the frame.
    w.windResistance = 1;
    EXPECT_EQ(w.WindWithRotation(&frame->GetTransform()), glm::vec3(0));
}

// A draw from the round's range: the strength (shown x 0.1 on the HUD), a tilt of at most 30
// degrees either side of the horizontal, left or right.
TEST_F(WindManagerTest, ADrawTakesItsStrengthFromTheRangeAndRepeatsAfterTheValuesRunOut) {
    WindManager& w = WindManager::Instance();
    w.Init(50);
    struct Case {
        int min, max;
        float shown;  // 0: no wind
    };
    // The upper bound is exclusive: 3..4 gives strength 3, shown as 0.3, and 10..11 gives 10,
    // shown as 1. Equal bounds of 5 give 5, while 0..0 and a maximum below the minimum give no
    // wind.
    const Case cases[] = {{0, 0, 0}, {3, 0, 0}, {2, -1, 0}, {3, 4, 0.3f}, {5, 5, 0.5f}, {10, 11, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        RoundFactorGCfg round;
        round.MinWindPower = c.min;
        round.MaxWindPower = c.max;
        // A leftover force makes the no-wind cases prove that CalcWind overwrites the old value.
        w.m_activatedWindForce = {9, 9, 9};
        for (int i = 0; i < 20; ++i) {
            w.CalcWind(round);
            const glm::vec3 shown = w.getActivatedWind();
            EXPECT_NEAR(glm::length(shown), c.shown, 1e-5f);
            // A zero vector has no tilt, and the check below would divide by its length.
            if (c.shown == 0) continue;
            EXPECT_EQ(shown.z, 0.0f);
            // y over the length is the sine of the tilt, so the bound is sin 30 degrees = 0.5 plus
            // room for rounding.
            EXPECT_LE(std::abs(shown.y) / glm::length(shown), std::sin(glm::radians(30.0f)) + 1e-5f);
        }
    }
    RoundFactorGCfg round;
    round.MinWindPower = 1;
    round.MaxWindPower = 20;
    std::vector<glm::vec3> first;
    bool left = false, right = false;
    // Fifty draws match the 50 given to Init. The cases above may have left the sequence part way
    // through, but any 50 draws in a row cover one full period, so the second pass must repeat the
    // first.
    for (int i = 0; i < 50; ++i) {
        w.CalcWind(round);
        first.push_back(w.m_activatedWindForce);
        (w.m_activatedWindForce.x < 0 ? left : right) = true;
    }
    EXPECT_TRUE(left && right);
    for (int i = 0; i < 50; ++i) {
        w.CalcWind(round);
        EXPECT_EQ(w.m_activatedWindForce, first[i]) << i;
    }
}

class WindResistanceTest : public ShootingTest {};

// The wind talent's level x increaseParam x 0.01, clamped to [0, 1]: past 1 the resisted wind
// would blow the other way.
TEST_F(WindResistanceTest, TheTalentsResistanceIsClampedAndARemovalLastsUntilTheNextDraw) {
    auto& talent = Tables().Talent.emplace_back();
    talent.ID = WindManager::kWindTalentId;
    talent.increaseParam = 30;
    Publish();
    WindManager& w = WindManager::Instance();
    w.Init(50);
    RoundFactorGCfg round;
    // The range 10..11 can only draw strength 10, shown as length 1, so the resisted length below
    // is 1 minus the resistance.
    round.MinWindPower = 10;
    round.MaxWindPower = 11;
    corvane::Player& record = corvane::Player::instance();
    struct Case {
        int level;
        float resistance;
    };
    // With increaseParam 30, level 2 gives 2 x 30 x 0.01 = 0.6; level 4 would give 1.2 and is held
    // at 1. The levels must rise through the list, because the loop below can only add to the
    // record.
    for (const Case& c : {Case{0, 0.0f}, Case{2, 0.6f}, Case{3, 0.9f}, Case{4, 1.0f}, Case{6, 1.0f}}) {
        SCOPED_TRACE(c.level);
        while (record.GetTalentSkills(talent.ID) < c.level)
            record.AddTalentSkills(talent.ID);
        w.CalcWind(round);
        EXPECT_NEAR(w.windResistance, c.resistance, 1e-5f);
        EXPECT_EQ(w.originBuff, w.windResistance);
        const glm::vec3 buffed = w.realWindWithBuff();
        EXPECT_GE(glm::dot(buffed, w.realWind()), 0.0f) << "never against the wind";
        EXPECT_NEAR(glm::length(w.getActivatedWindWithBuff()), 1.0f - c.resistance, 1e-5f);
    }
    // Set by hand to 0.2, so that a value restored after the removal can be told from the 1.0 a
    // fresh draw computes.
    w.windResistance = w.originBuff = 0.2f;
    w.OnOpenOrCloseWind(true);
    EXPECT_EQ(w.WindWithRotation(nullptr), glm::vec3(0));
    w.OnOpenOrCloseWind(false);
    EXPECT_FLOAT_EQ(w.windResistance, 0.2f);
    w.OnOpenOrCloseWind(true);
    w.CalcWind(round);
    EXPECT_FLOAT_EQ(w.windResistance, 1.0f) << "the next draw recomputes it (level 6)";
}

// The wind effect pushes each system's live particles to wind.x x 2 once, three frames apart.
TEST_F(WindResistanceTest, TheWindEffectPushesOneSystemEveryThreeFrames) {
    km::GameObject* fx = km::GameObject::Create("Fx");
    std::vector<km::ParticleSystem*> systems;
    for (const char* name : {"A", "B"}) {
        km::GameObject* child = km::GameObject::Create(name);
        child->GetTransform().SetParent(&fx->GetTransform(), false);
        auto* ps = child->AddComponent<km::ParticleSystem>();
        ps->emission.rateOverTime = 60.0f;
        systems.push_back(ps);
    }
    // Lets both systems emit first: the checks read Particles().front(), so each needs a live
    // particle by then.
    Frames(5);
    WindManager::Instance().m_activatedWindForce = {0.05f, 0.01f, 0};  // shown (1, 0.2, 0)
    for (km::ParticleSystem* ps : systems)
        for (km::Particle& p : ps->Particles())
            p.velocity = {7, 1, 3};
    fx->AddComponent<WindEffect>();
    ASSERT_EQ(fx->GetComponent<WindEffect>()->windParticles.size(), 2u);
    const auto vx = [](km::ParticleSystem* ps) { return ps->Particles().front().velocity; };
    // Frame 1 pushes A, frames 2 and 3 push nothing, and frame 4 pushes B.
    Frames(1);
    EXPECT_EQ(vx(systems[0]), glm::vec3(2, 1, 3)) << "x = wind.x x 2, y and z kept";
    Frames(2);
    EXPECT_EQ(vx(systems[1]).x, 7.0f);
    Frames(1);
    EXPECT_EQ(vx(systems[1]), glm::vec3(2, 1, 3));
    // Shown as 10, this wind would push x to 20, and ten frames leave time for another turn if the
    // effect went round again.
    WindManager::Instance().m_activatedWindForce = {0.5f, 0, 0};
    Frames(10);
    EXPECT_EQ(vx(systems[0]).x, 2.0f) << "once: a later wind is not read";
}

}  // namespace
