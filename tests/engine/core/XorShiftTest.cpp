/*
 * Checks the generator's range and balance, that a seed fixes its sequence, and that ResetAll puts
 * the process-wide instance back to the state of a default-made one.
 */
#include "engine/core/XorShift.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/ServiceRegistry.h"
#include "support/EngineTest.h"

namespace {

std::vector<float> Draw(km::XorShift& g, int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i)
        out.push_back(g.Value());
    return out;
}

TEST(XorShift, ValuesLieInTheHalfOpenUnitInterval) {
    for (uint64_t seed : {uint64_t{0}, uint64_t{1}, uint64_t{42}, ~uint64_t{0}}) {
        km::XorShift g(seed);
        // Over 20000 fair draws the count in one half has a standard deviation of about 71, so the
        // margin of 500 below is about seven of them.
        int low = 0;
        int high = 0;
        for (float v : Draw(g, 20000)) {
            ASSERT_GE(v, 0.0f) << "seed " << seed;
            ASSERT_LT(v, 1.0f) << "seed " << seed;
            (v < 0.5f ? low : high)++;
        }
        // Uniform: each half gets about half of the draws (a zero state would give only zeros).
        EXPECT_NEAR(low, 10000, 500) << "seed " << seed;
        EXPECT_NEAR(high, 10000, 500) << "seed " << seed;
    }
}

TEST(XorShift, ASeedRepeatsItsSequenceAndAnotherSeedDoesNot) {
    km::XorShift a(7);
    km::XorShift b(7);
    km::XorShift c(8);
    const auto first = Draw(a, 16);
    EXPECT_EQ(first, Draw(b, 16));
    EXPECT_NE(first, Draw(c, 16));
    a.Seed(7);
    EXPECT_EQ(first, Draw(a, 16)) << "Seed restarts the sequence";
}

class XorShiftGlobal : public km::test::EngineTest {};

TEST_F(XorShiftGlobal, TheResetReseedsTheProcessWideInstance) {
    // Another seed and one draw move the instance off its starting state, so the match below can
    // only come from the reset.
    km::XorShift::Global().Seed(99);
    (void)km::XorShift::Global().Value();
    ResetAll();
    km::XorShift fresh;
    EXPECT_EQ(Draw(km::XorShift::Global(), 8), Draw(fresh, 8));
}

}  // namespace
