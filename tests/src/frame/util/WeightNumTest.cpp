/*
 * Checks the weighted pick in WeightNum by replacing the random float source with a fixed draw.
 * GetData walks the running sum of the weights and returns the first value whose sum is at least
 * the draw. Draws run from 1 to Total, and the edge cases cover a walk that picks nothing and an
 * object with no values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "frame/util/UtilitySources.h"
#include "frame/util/WeightNum.h"
#include "support/EngineTest.h"

namespace {

class WeightNumTest : public km::test::EngineTest {
protected:
    // The next float draw gives `r`; the range asked for is recorded.
    void Script(float r) {
        // The stored lambda writes through this fixture, so it must not be called once the fixture
        // is destroyed.
        corvane::UtilitySources::SetFloatDraw([this, r](float lo, float hi) {
            lo_ = lo;
            hi_ = hi;
            return r;
        });
    }
    // Starts at -1, outside the expected range, so a draw that never happens fails the range
    // checks.
    float lo_ = -1, hi_ = -1;
};

TEST_F(WeightNumTest, DrawsByCumulativeWeight) {
    WeightNum w;
    w.InitData({10, 20, 30}, {1, 1, 2});
    EXPECT_EQ(w.Lenght, 3);
    EXPECT_FLOAT_EQ(w.Total, 4.0f);
    // The running sums are 1, 2 and 4, upper edges included: 2.0 still gives 20, while 2.01 passes
    // on to 30.
    const std::pair<float, float> draws[] = {{1.0f, 10}, {1.01f, 20}, {2.0f, 20}, {2.01f, 30}, {4.0f, 30}};
    for (auto [r, value] : draws) {
        Script(r);
        EXPECT_FLOAT_EQ(w.GetData(), value) << "r = " << r;
    }
    EXPECT_FLOAT_EQ(lo_, 1.0f);
    EXPECT_FLOAT_EQ(hi_, 4.0f);
}

TEST_F(WeightNumTest, LotteryFactors) {
    WeightNum w;
    w.InitData({1, 1.5f, 2, 2.5f}, {20, 30, 30, 20});
    // Running sums: 20, 50, 80, 100.
    const std::pair<float, float> draws[] = {{1, 1},  {20, 1},       {20.5f, 1.5f}, {50, 1.5f},
                                             {80, 2}, {80.5f, 2.5f}, {100, 2.5f}};
    for (auto [r, value] : draws) {
        Script(r);
        EXPECT_FLOAT_EQ(w.GetData(), value) << "r = " << r;
    }
    EXPECT_FLOAT_EQ(hi_, 100.0f);
}

TEST_F(WeightNumTest, FractionalWeightsKeepTheirShare) {
    // The total is the sum the walk adds up: with weights 2.7 and 0.6 the second value owns
    // (2.7, 3.3], so the top of the range reaches it.
    WeightNum w;
    w.InitData({7, 8}, {2.7f, 0.6f});
    // Weights cut to whole numbers would total 2, leaving 8 out of reach.
    EXPECT_FLOAT_EQ(w.Total, 3.3f);
    Script(2.7f);
    EXPECT_FLOAT_EQ(w.GetData(), 7);
    Script(3.3f);
    EXPECT_FLOAT_EQ(w.GetData(), 8);
}

TEST_F(WeightNumTest, NoIndexReachedGivesTheFirstValue) {
    WeightNum w;
    w.InitData({5, 6}, {0.25f, 0.25f});  // total below the lowest draw of 1
    // The sums 0.25 and 0.5 both stay below 1, so the walk ends without a pick.
    Script(1.0f);
    EXPECT_FLOAT_EQ(w.GetData(), 5);
}

TEST_F(WeightNumTest, NoValuesLogsAndGivesZero) {
    WeightNum w;
    EXPECT_FLOAT_EQ(w.GetData(), 0);
    EXPECT_EQ(CountLog("WeightNum.GetData", km::LogLevel::Error), 1);
}

TEST_F(WeightNumTest, DefaultDrawStaysInsideTheRange) {
    WeightNum w;
    w.InitData({10, 20, 30}, {1, 1, 2});
    // With no scripted draw the order is unknown, so only membership is checked.
    for (int i = 0; i < 200; ++i) {
        const float v = w.GetData();
        EXPECT_TRUE(v == 10 || v == 20 || v == 30);
    }
}

}  // namespace
