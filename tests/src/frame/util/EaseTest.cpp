/*
 * Drives the easing functions through one table of expected values, then checks a few exact
 * results and the zero-duration case. The functions share one signature, called as change,
 * elapsed, duration, start, so a plain function pointer lets a single loop cover the table.
 * Results include the start value: with change 10 and start 2, a curve runs from about 2 to about
 * 12.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frame/util/Ease.h"

namespace {

using EaseFn = float (*)(float, float, float, float);

// One curve with its expected results at four moments. Linear shows how a row is worked out:
// elapsed 0.6 of 2 is progress 0.3, and 2 + 10 * 0.3 gives 5.
struct Row {
    const char* name;
    EaseFn fn;
    // Not exactly the start value for each curve. ExpoIn begins at 2 + 10 / 1024 = 2.009766, and
    // ExpoInOut at half that distance, 2.004883.
    float atStart;  // elapsed 0
    float early;    // elapsed 0.6 of 2 (first half)
    float late;     // elapsed 1.4 of 2 (second half)
    // ExpoOut ends short of 12 by the same 10 / 1024, at 11.990234, so a caller that needs the
    // exact end value must set it itself.
    float atEnd;    // elapsed 2
};

// Change 10 from 2 over a duration of 2.
const Row kRows[] = {
    {"Linear", &Ease::Linear, 2.000000f, 5.000000f, 9.000000f, 12.000000f},
    {"Swing", &Ease::Swing, 2.000000f, 7.100000f, 11.100000f, 12.000000f},
    {"QuadIn", &Ease::QuadIn, 2.000000f, 2.900000f, 6.900000f, 12.000000f},
    {"QuadOut", &Ease::QuadOut, 2.000000f, 7.100000f, 11.100000f, 12.000000f},
    {"CubicIn", &Ease::CubicIn, 2.000000f, 2.270000f, 5.430000f, 12.000000f},
    {"CubicOut", &Ease::CubicOut, 2.000000f, 8.570000f, 11.730000f, 12.000000f},
    {"QuartIn", &Ease::QuartIn, 2.000000f, 2.081000f, 4.401000f, 12.000000f},
    {"QuartOut", &Ease::QuartOut, 2.000000f, 9.599000f, 11.919000f, 12.000000f},
    {"QuintIn", &Ease::QuintIn, 2.000000f, 2.024300f, 3.680700f, 12.000000f},
    {"QuintOut", &Ease::QuintOut, 2.000000f, 10.319300f, 11.975700f, 12.000000f},
    {"SineIn", &Ease::SineIn, 2.000000f, 3.089935f, 7.460095f, 12.000000f},
    {"SineOut", &Ease::SineOut, 2.000000f, 6.539905f, 10.910065f, 12.000000f},
    {"ExpoIn", &Ease::ExpoIn, 2.009766f, 2.078125f, 3.250000f, 12.000000f},
    {"ExpoOut", &Ease::ExpoOut, 2.000000f, 10.750000f, 11.921875f, 11.990234f},
    {"CircIn", &Ease::CircIn, 2.000000f, 2.460608f, 4.858572f, 12.000000f},
    {"CircOut", &Ease::CircOut, 2.000000f, 9.141428f, 11.539392f, 12.000000f},
    {"QuadInOut", &Ease::QuadInOut, 2.000000f, 3.800000f, 10.200000f, 12.000000f},
    {"CubicInOut", &Ease::CubicInOut, 2.000000f, 3.080000f, 10.920000f, 12.000000f},
    {"QuartInOut", &Ease::QuartInOut, 2.000000f, 2.648000f, 11.352000f, 12.000000f},
    {"QuintInOut", &Ease::QuintInOut, 2.000000f, 2.388800f, 11.611200f, 12.000000f},
    {"ExpoInOut", &Ease::ExpoInOut, 2.004883f, 2.312500f, 11.687500f, 11.995117f},
    {"CircInOut", &Ease::CircInOut, 2.000000f, 3.000000f, 11.000000f, 12.000000f},
    {"SineInOut", &Ease::SineInOut, 2.000000f, 4.061074f, 9.938926f, 12.000000f},
    {"QuadOutIn", &Ease::QuadOutIn, 2.000000f, 6.200000f, 7.800000f, 12.000000f},
    {"SineOutIn", &Ease::SineOutIn, 2.000000f, 6.045085f, 7.954915f, 12.000000f},
    {"CubicOutIn", &Ease::CubicOutIn, 2.000000f, 6.680000f, 7.320000f, 12.000000f},
    {"QuartOutIn", &Ease::QuartOutIn, 2.000000f, 6.872000f, 7.128000f, 12.000000f},
    {"QuintOutIn", &Ease::QuintOutIn, 2.000000f, 6.948800f, 7.051200f, 12.000000f},
    {"ExpoOutIn", &Ease::ExpoOutIn, 2.000000f, 6.921875f, 7.078125f, 12.000000f},
    {"CircOutIn", &Ease::CircOutIn, 2.000000f, 6.582576f, 7.417424f, 12.000000f},
};

TEST(EaseTest, EveryCurveThroughItsStartMiddleAndEnd) {
    for (const Row& r : kRows) {
        // The checks below share their source lines for every row, so the name is what tells which
        // curve failed.
        SCOPED_TRACE(r.name);
        // Duration and start are both 2 here, so this table would not notice the two being
        // swapped; the zero-duration test uses different values for them.
        EXPECT_NEAR(r.fn(10, 0, 2, 2), r.atStart, 1e-4f);
        EXPECT_NEAR(r.fn(10, 0.6f, 2, 2), r.early, 1e-4f);
        EXPECT_NEAR(r.fn(10, 1.4f, 2, 2), r.late, 1e-4f);
        EXPECT_NEAR(r.fn(10, 2, 2, 2), r.atEnd, 1e-4f);
        // Progress is clamped: beyond the end stays at the end, before the start at the start.
        EXPECT_NEAR(r.fn(10, 7, 2, 2), r.atEnd, 1e-4f);
        EXPECT_NEAR(r.fn(10, -1, 2, 2), r.atStart, 1e-4f);
    }
}

TEST(EaseTest, KnownValues) {
    // Halfway, the cubic leaves 0.5^3 = 0.125 of the change still to go: 10 * 0.875 = 8.75.
    EXPECT_FLOAT_EQ(Ease::CubicOut(10, 0.5f, 1, 0), 8.75f);
    // A quarter of the way is inside the first half, where the curve is 2 * p * p: 2 * 0.0625 * 10
    // = 1.25.
    EXPECT_FLOAT_EQ(Ease::QuadInOut(10, 0.25f, 1, 0), 1.25f);
    EXPECT_FLOAT_EQ(Ease::QuintOut(10, 1, 1, 0), 10.0f);
    EXPECT_FLOAT_EQ(Ease::QuintOut(10, 3, 1, 0), 10.0f);
    // A change of 1024 turns the 2^-10 offset of the exponential curves into a whole 1: ExpoIn
    // starts at 1 instead of 0, and ExpoOut ends at 1023 instead of 1024.
    EXPECT_FLOAT_EQ(Ease::ExpoIn(1024, 0, 1, 0), 1.0f);
    EXPECT_FLOAT_EQ(Ease::ExpoOut(1024, 1, 1, 0), 1023.0f);
}

TEST(EaseTest, ZeroDurationIsFinished) {
    EXPECT_FLOAT_EQ(Ease::CalcProgress(0.1f, 0), 1.0f);
    // Progress in halves runs from 0 to 2, so the finished value is 2 here, not 1.
    EXPECT_FLOAT_EQ(Ease::CalcProgressInHalf(0.1f, 0), 2.0f);
    // Finished means start plus the full change, 2 + 10.
    EXPECT_FLOAT_EQ(Ease::Linear(10, 0.1f, 0, 2), 12.0f);
    // No time over no duration would be 0/0: it counts as finished, never as NaN.
    EXPECT_FLOAT_EQ(Ease::CalcProgress(0, 0), 1.0f);
    EXPECT_FALSE(std::isnan(Ease::CubicOut(10, 0, 0, 0)));
}

}  // namespace
