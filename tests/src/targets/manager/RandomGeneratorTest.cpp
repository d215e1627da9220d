// The pre-drawn value list: drawn from the process-wide xorshift generator, read in turn or by
// position, and safe with no values.
#include "targets/manager/RandomGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/XorShift.h"
#include "support/EngineTest.h"

namespace {

// The fixture adds nothing of its own; it gives the tests the engine set-up and the log counting
// that the cases without values rely on.
class RandomGeneratorTest : public km::test::EngineTest {};

// The first `n` values the process-wide generator gives after Seed(seed).
std::vector<float> Expected(uint64_t seed, int n) {
    // A separate generator with the same seed works out the expectation, so the process-wide one
    // is not advanced by it.
    km::XorShift g(seed);
    std::vector<float> v;
    for (int i = 0; i < n; ++i)
        v.push_back(g.Value());
    return v;
}

TEST_F(RandomGeneratorTest, FiveValuesAreReadInTurnAndWrapAround) {
    // The seed must be set before Init, since Init is where the values are drawn.
    km::XorShift::Global().Seed(7);
    RandomGenerator g;
    g.Init(5);
    const std::vector<float> drawn = Expected(7, 5);
    EXPECT_EQ(g.m_listValues, drawn) << "drawn from the process-wide generator";
    // Twelve reads over five values wrap twice: reads 5 and 10 both give drawn[0] again.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(g.GetValue(), drawn[static_cast<size_t>(i % 5)]) << i;
    for (float v : drawn) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
    }
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 0);
}

TEST_F(RandomGeneratorTest, RangesScaleTheValues) {
    RandomGenerator g;
    g.Init(5);
    const std::vector<float> v = g.m_listValues;
    // With a position as first argument the value is picked directly: v[2] = 0.63 over 0 to 10
    // gives floor(6.3) = 6.
    EXPECT_EQ(g.GetRange(7, 0, 10), static_cast<int>(std::floor(v[2] * 10))) << "position 7 mod 5";
    EXPECT_EQ(g.GetRange(-1, 0, 10), static_cast<int>(std::floor(v[4] * 10))) << "counts back from the end";
    EXPECT_EQ(g.m_index, 0) << "reading by position does not advance";
    // Without a position the read takes the next value: v[0] = 0.5 gives floor(0.5 * 5 + 3) = 5.
    // The float form then takes v[1], which leaves m_index at 2.
    EXPECT_EQ(g.GetRange(3, 8), static_cast<int>(std::floor(v[0] * 5 + 3)));
    EXPECT_FLOAT_EQ(g.GetRange(1.0f, 3.0f), 2.0f * v[1] + 1.0f);
    EXPECT_EQ(g.m_index, 2);
}

TEST_F(RandomGeneratorTest, WithNoValuesReadsGiveZeroAndOneErrorLine) {
    struct Case {
        const char* how;
        int initCount;
        bool clear;
    };
    for (Case c : {Case{"Clear", 5, true}, Case{"Init(0)", 0, false}, Case{"Init(-3)", -3, false}}) {
        RandomGenerator g;
        g.Init(c.initCount);
        if (c.clear) g.Clear();
        // Clearing after the set-up makes the count below cover the single read alone.
        ClearLog();
        EXPECT_EQ(g.GetValue(), 0.0f) << c.how;
        EXPECT_EQ(CountLog("RandomGenerator", km::LogLevel::Error), 1) << c.how;
        ClearLog();
        // The result is 0 even though the range starts at 3, so an empty list is not mapped into
        // the range.
        EXPECT_EQ(g.GetRange(7, 3, 10), 0) << c.how;
        EXPECT_EQ(CountLog("RandomGenerator", km::LogLevel::Error), 1) << c.how;
    }
}

TEST_F(RandomGeneratorTest, ASmallerInitKeepsReadsInsideTheList) {
    RandomGenerator g;
    g.Init(5);
    // Four reads leave the position at 4, which lies outside the two-value list that the next Init
    // makes.
    for (int i = 0; i < 4; ++i)
        g.GetValue();
    ASSERT_EQ(g.m_index, 4);
    g.Init(2);
    EXPECT_EQ(g.m_index, 4) << "Init leaves the read position";
    EXPECT_EQ(g.GetValue(), g.m_listValues[0]);
    EXPECT_EQ(g.GetValue(), g.m_listValues[1]);
    EXPECT_EQ(g.GetValue(), g.m_listValues[0]);
}

TEST_F(RandomGeneratorTest, OneSeedDrawsTheSameValuesAndAnotherSeedOthers) {
    auto draw = [](uint64_t seed) {
        // Each call reseeds and uses a new RandomGenerator, so no state carries over from one draw
        // to the next.
        km::XorShift::Global().Seed(seed);
        RandomGenerator g;
        g.Init(5);
        return g.m_listValues;
    };
    const auto first = draw(7);
    EXPECT_EQ(draw(7), first);
    EXPECT_NE(draw(8), first);
}

}  // namespace
