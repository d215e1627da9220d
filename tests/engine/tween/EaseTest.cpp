// Easing curves against values worked out by hand from their closed forms.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace km {
namespace {

// Checks the easing curves in three ways: sampled values against their closed forms, exact end
// points for every enumerator, and behaviour past the end of the range. The table rows hold a
// curve, a time and the expected value, and one loop evaluates them all with a small tolerance for
// float rounding. The end-point loop also sends each curve's name through the parser and back.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(EaseTest, ClosedFormValues) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},  // 2 t^2
        {Ease::InOutQuad, 0.75f, 0.875f},  // 1 - 2 (1-t)^2
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},      // (t-1)^3 + 1
        {Ease::InOutCubic, 0.25f, 0.0625f},  // 4 t^3
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},  // 16 t^5
        {Ease::InSine, 0.5f, 0.29289322f},     // 1 - cos(pi/4)
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},  // 2^-5
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.5f, 0.13397460f},  // 1 - sqrt(0.75)
        {Ease::OutCirc, 0.5f, 0.86602540f},
        {Ease::InBack, 0.5f, -0.0876975f},  // 0.25 (2.70158 * 0.5 - 1.70158)
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},  // s = 1.70158 * 1.525
    };
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 2e-6f) << EaseName(c.ease) << " at " << c.t;
    }
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    // Count serves as the upper bound, so the enumerators must run from 0 without gaps and Count
    // must stay last.
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        Ease e = static_cast<Ease>(i);
        // Compared exactly, since a bare formula can miss the end: 2^(10(t-1)) gives about 0.00098
        // at t = 0, not 0.
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << EaseName(e);
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(ParseEase(EaseName(e), parsed)) << EaseName(e);
        EXPECT_EQ(parsed, e);
    }
    Ease unused;
    EXPECT_FALSE(ParseEase("OutElastic", unused));
}

// t is not clamped: out-circ past the end keeps its closed form and is not a number past t = 2.
TEST(EaseTest, OutCircBeyondTheEnd) {
    EXPECT_NEAR(EaseValue(Ease::OutCirc, 10.0f, 20.0f, 1.5f), 10.0f + 10.0f * std::sqrt(0.75f), 1e-4f);
    // The root is of 1 - (t-1)^2, which at 2.5 is 1 - 2.25, below zero.
    EXPECT_TRUE(std::isnan(EaseOutCirc(2.5f)));
}

}  // namespace
}  // namespace km
