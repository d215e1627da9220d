#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/core/ServiceRegistry.h"
#include "support/EngineTest.h"

namespace {

constexpr int kDraws = 20000;

TEST(Random, IntegerRangeExcludesTheUpperBound) {
    km::Random r(7);
    struct Case {
        int min, max;
    };
    for (Case c : {Case{0, 3}, Case{-2, 2}, Case{10, 11}, Case{-5, -1}}) {
        std::set<int> seen;
        for (int i = 0; i < kDraws; ++i) {
            int v = r.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << "every value in [min, max) comes out";
    }
    // An empty or reversed range gives min.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 3), 5);
    // The widest range does not overflow.
    for (int i = 0; i < 1000; ++i) {
        int v = r.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatRangeIncludesBothEnds) {
    km::Random r(11);
    for (int i = 0; i < kDraws; ++i) {
        float v = r.Range(-0.25f, 0.4f);
        ASSERT_GE(v, -0.25f);
        ASSERT_LE(v, 0.4f);
        float u = r.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        // Values are whole steps of 2^-24, the same on every machine.
        float steps = u * 16777216.0f;
        ASSERT_EQ(steps, std::floor(steps));
    }
    // Between two neighbouring floats, both ends must come out (an exclusive upper bound would
    // never give the upper one).
    const float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
    int atLo = 0, atHi = 0;
    for (int i = 0; i < 1000; ++i) {
        float v = r.Range(lo, hi);
        ASSERT_TRUE(v == lo || v == hi);
        (v == lo ? atLo : atHi)++;
    }
    EXPECT_GT(atLo, 0);
    EXPECT_GT(atHi, 0);
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
    float rev = r.Range(3.0f, 1.0f);
    EXPECT_GE(rev, 1.0f);
    EXPECT_LE(rev, 3.0f);
}

TEST(Random, SameSeedSameSequence) {
    km::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int va = a.Range(0, 1000);
        EXPECT_EQ(va, b.Range(0, 1000));
        differs |= va != c.Range(0, 1000);
        EXPECT_EQ(a.Value(), b.Value());
        EXPECT_EQ(a.OnUnitSphere(), b.OnUnitSphere());
    }
    EXPECT_TRUE(differs);
    // Reseeding restarts the sequence.
    km::Random d(5);
    std::vector<int> first;
    for (int i = 0; i < 10; ++i)
        first.push_back(d.Range(0, 1 << 30));
    d.Seed(5);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(d.Range(0, 1 << 30), first[static_cast<size_t>(i)]);
}

TEST(Random, SequenceIsPinnedAcrossMachines) {
    // Seeding runs splitmix64 from the seed; its published first output for state 0 is
    // 0xE220A8397B1DCDAF, so seed 0 makes that the first of the four state words. The draws below
    // are pinned: any change to them changes every seeded replay of the game.
    km::Random r(0);
    const uint64_t first = r.NextU64();
    // xoshiro256** output = rotl(s1 * 5, 7) * 9 with s1 = splitmix64's second output for state 0,
    // 0x6E789E6AA1B965F4.
    const uint64_t s1 = 0x6E789E6AA1B965F4ull;
    const uint64_t m = s1 * 5;
    EXPECT_EQ(first, ((m << 7) | (m >> 57)) * 9);
}

TEST(Random, PointsInAndOnTheUnitShapes) {
    km::Random r(3);
    int innerDisc = 0, innerBall = 0;
    glm::vec3 sphereSum(0.0f), forwardSum(0.0f);
    for (int i = 0; i < kDraws; ++i) {
        glm::vec2 p = r.InsideUnitCircle();
        ASSERT_LE(glm::dot(p, p), 1.0f);
        if (glm::length(p) < 0.5f) ++innerDisc;

        glm::vec3 b = r.InsideUnitSphere();
        ASSERT_LE(glm::dot(b, b), 1.0f);
        if (glm::length(b) < 0.5f) ++innerBall;

        glm::vec3 s = r.OnUnitSphere();
        ASSERT_NEAR(glm::length(s), 1.0f, 1e-5f);
        sphereSum += s;

        glm::quat q = r.RotationUniform();
        ASSERT_NEAR(glm::dot(q, q), 1.0f, 1e-5f);
        forwardSum += q * glm::vec3(0, 0, 1);
    }
    // Uniform by area / volume: a quarter of the disc and an eighth of the ball lie within
    // radius 0.5 (binomial standard deviations about 0.003 and 0.0023 here).
    EXPECT_NEAR(innerDisc / double(kDraws), 0.25, 0.02);
    EXPECT_NEAR(innerBall / double(kDraws), 0.125, 0.015);
    // No preferred direction (mean of a uniform unit vector is 0; sd of each mean ~0.004).
    EXPECT_LT(glm::length(sphereSum / float(kDraws)), 0.03f);
    EXPECT_LT(glm::length(forwardSum / float(kDraws)), 0.03f);
}

class RandomGlobal : public km::test::EngineTest {};

TEST_F(RandomGlobal, ResetReseedsWithTheDefaultSeed) {
    km::Random fresh(km::Random::kDefaultSeed);
    km::Random& g = km::Random::Global();
    EXPECT_TRUE(km::ServiceRegistry::HasReset("km.core.random"));
    std::vector<int> expected;
    for (int i = 0; i < 5; ++i)
        expected.push_back(fresh.Range(0, 1000000));
    // Whatever was drawn before, a reset starts the default sequence again.
    for (int i = 0; i < 17; ++i)
        g.Value();
    ResetAll();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(g.Range(0, 1000000), expected[static_cast<size_t>(i)]);
}

}  // namespace
