// The engine's curve and gradient types: Hermite segments, steps, wrap modes, JSON forms.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/core/Curve.h"
#include "engine/core/Gradient.h"

namespace km {
namespace {

// Checks curves and gradients as plain values, with no player or frame loop involved. Keys hold
// time, value, in-slope and out-slope; evaluation picks the segment around a time, and the wrap
// modes map times outside the keys back into range. The JSON tests write a value out, read it back
// and compare the two, then feed in malformed input.
TEST(CurveTest, HermiteSegmentsThroughKeysWithSlopes) {
    // Linear keys give a straight line; zero slopes give the smoothstep shape 3s^2 - 2s^3.
    const Curve line = Curve::Linear(0, 0, 2, 4);
    const Curve ease = Curve::EaseInOut(0, 0, 1, 1);
    struct Case {
        const Curve* curve;
        float t, expected;
    } cases[] = {
        {&line, 0.0f, 0.0f},      {&line, 0.5f, 1.0f}, {&line, 1.5f, 3.0f},      {&line, 2.0f, 4.0f},
        {&ease, 0.25f, 0.15625f}, {&ease, 0.5f, 0.5f}, {&ease, 0.75f, 0.84375f},
    };
    // For the ease curve at 0.25: 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    for (const auto& c : cases)
        EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << "t=" << c.t;
    // Out-slope of the left key and in-slope of the right key shape the segment: a key (0,0)
    // with out-slope 0 and (1,1) with in-slope 3 gives s^3.
    const Curve cubic({Keyframe{0, 0, 0, 0}, Keyframe{1, 1, 3, 0}});
    // At the middle the value part gives 0.5 and the in-slope adds 3 * -0.125, which leaves 0.125.
    EXPECT_NEAR(cubic.Evaluate(0.5f), 0.125f, 1e-5f);
}

TEST(CurveTest, InfiniteSlopeHoldsTheLeftValue) {
    // An infinite slope cannot go through the Hermite formula, so the segment holds its left value
    // and jumps exactly at the right key.
    const Curve step({Keyframe{0, 0, 0, INFINITY}, Keyframe{1, 1, INFINITY, 0}});
    EXPECT_EQ(step.Evaluate(0.99f), 0.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 1.0f);
}

TEST(CurveTest, WrapModesOutsideTheKeys) {
    Curve c = Curve::Linear(0, 0, 1, 1);
    // Without a wrap mode set, times outside the keys take the value of the nearest end key.
    EXPECT_EQ(c.Evaluate(-1), 0.0f);
    EXPECT_EQ(c.Evaluate(3), 1.0f);
    c.SetPostWrap(CurveWrap::Loop);
    EXPECT_NEAR(c.Evaluate(2.25f), 0.25f, 1e-5f);
    c.SetPostWrap(CurveWrap::PingPong);
    // The second pass runs backwards, so 1.25 maps to 2 - 1.25 = 0.75; by 2.25 the direction is
    // forward again.
    EXPECT_NEAR(c.Evaluate(1.25f), 0.75f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(2.25f), 0.25f, 1e-5f);
    c.SetPreWrap(CurveWrap::Loop);
    EXPECT_NEAR(c.Evaluate(-0.25f), 0.75f, 1e-5f);
    EXPECT_EQ(Curve().Evaluate(5), 0.0f);
    EXPECT_EQ(Curve::Constant(7).Evaluate(-3), 7.0f);
}

TEST(CurveTest, AddKeyKeepsTimeOrderAndReplacesEqualTimes) {
    Curve c;
    c.AddKey(1, 10);
    c.AddKey(0, 0);
    // The result is the key's index after sorting: time 1 comes behind the key at 0, and its old
    // value 10 is overwritten.
    EXPECT_EQ(c.AddKey(1, 5), 1);
    ASSERT_EQ(c.KeyCount(), 2u);
    EXPECT_EQ(c.Keys()[1].value, 5.0f);
}

TEST(CurveTest, JsonRoundTripAndErrors) {
    Curve c;
    std::string err;
    // Mixes the list and object forms of a key, out of order. JSON has no infinity literal, so the
    // slope is written as the string "inf".
    ASSERT_TRUE(c.FromJson(nlohmann::json::parse(R"({"keys": [[1, 2, 0, "inf"], {"time": 0, "value": 1}],
                                                     "post": "loop"})"),
                           &err))
        << err;
    EXPECT_EQ(c.Keys()[0].time, 0.0f);  // sorted
    EXPECT_TRUE(std::isinf(c.Keys()[1].outSlope));
    EXPECT_EQ(c.PostWrap(), CurveWrap::Loop);
    Curve back;
    ASSERT_TRUE(back.FromJson(c.ToJson()));
    EXPECT_EQ(back, c);
    // A bare list is a curve too.
    ASSERT_TRUE(back.FromJson(nlohmann::json::parse("[[0, 0], [1, 1]]")));
    EXPECT_EQ(back.KeyCount(), 2u);

    for (const char* bad : {R"({"keys": [[0]]})", R"({"keys": [["a", 1]]})",
                            R"({"keys": [[0, 1]], "post": "bounce"})", R"({"nokeys": 1})", R"(5)"}) {
        // Starts from a known curve to show that a failed parse leaves the target unchanged.
        Curve untouched = Curve::Constant(3);
        EXPECT_FALSE(untouched.FromJson(nlohmann::json::parse(bad), &err)) << bad;
        EXPECT_FALSE(err.empty());
        EXPECT_EQ(untouched, Curve::Constant(3)) << bad;
    }
}

TEST(GradientTest, BlendAndFixedModes) {
    // Colour and alpha have separate key lists: alpha already reaches 0 at 0.5, where the colour
    // is only half way from red to blue.
    Gradient g({{0.0f, glm::vec3(1, 0, 0)}, {1.0f, glm::vec3(0, 0, 1)}}, {{0.0f, 1.0f}, {0.5f, 0.0f}});
    EXPECT_EQ(g.Evaluate(0.5f), glm::vec4(0.5f, 0, 0.5f, 0));
    EXPECT_EQ(g.Evaluate(0.25f).w, 0.5f);
    EXPECT_EQ(g.Evaluate(-1.0f), glm::vec4(1, 0, 0, 1));
    g.SetMode(GradientMode::Fixed);
    // Fixed mode does not mix: the colour stays at the red key until the blue one at 1.0.
    EXPECT_EQ(g.Evaluate(0.75f), glm::vec4(1, 0, 0, 0));
    EXPECT_EQ(Gradient().Evaluate(0.3f), glm::vec4(1.0f));

    Gradient back;
    ASSERT_TRUE(back.FromJson(g.ToJson()));
    EXPECT_EQ(back, g);
    std::string err;
    EXPECT_FALSE(back.FromJson(nlohmann::json::parse(R"({"colors": [[0, 1, 1]]})"), &err));
    EXPECT_FALSE(err.empty());
}

}  // namespace
}  // namespace km
