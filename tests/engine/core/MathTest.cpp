#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>

// Expected values below are worked out by hand from the conventions (left-handed, y up, z
// forward; Euler z, then x, then y), never taken from the code under test.
//
// Elementary rotations used in the derivations (c = cos a, s = sin a), acting on column vectors:
//   Rx(a) (x,y,z) = (x, c y - s z, s y + c z)   so Rx(90) forward (0,0,1) = (0,-1,0): pitches down
//   Ry(a) (x,y,z) = (c x + s z, y, -s x + c z)  so Ry(90) forward = (1,0,0): turns to the right
//   Rz(a) (x,y,z) = (c x - s y, s x + c y, z)   so Rz(90) right (1,0,0) = (0,1,0): rolls right to up
// and the unit quaternion of a turn a about unit axis n is (w, xyz) = (cos a/2, n sin a/2).

namespace {

using km::math::Euler;
using km::math::EulerAngles;

constexpr float kTol = 1e-5f;
constexpr float kAngleTol = 1e-3f;  // degrees

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol) << "x";
    EXPECT_NEAR(actual.y, expected.y, tol) << "y";
    EXPECT_NEAR(actual.z, expected.z, tol) << "z";
}

// Same rotation: q and -q are the same rotation.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b, float tol = kTol) {
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, tol)
        << "a=(" << a.w << "," << a.x << "," << a.y << "," << a.z << ") b=(" << b.w << "," << b.x << ","
        << b.y << "," << b.z << ")";
}

void ExpectAngles(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, kAngleTol) << "x";
    EXPECT_NEAR(actual.y, expected.y, kAngleTol) << "y";
    EXPECT_NEAR(actual.z, expected.z, kAngleTol) << "z";
}

TEST(Math, EulerTurnsVectorsAsTheConventionsSay) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 in;
        glm::vec3 out;
        const char* why;
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}, "Ry(90) forward = (s*1, 0, c*1) = right"},
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}, "Rx(90) forward = (0, -s, c) = down"},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}, "Rz(90) right = (c, s, 0) = up"},
        {{0, 45, 0}, {0, 0, 1}, {h, 0, h}, "Ry(45) forward = (sin45, 0, cos45)"},
        // z first: right -> up; then x: Rx(90) up = (0, c, s) = forward; then y: Ry(90) forward = right.
        {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}, "order z, x, y"},
        // z first: right -> up; then x: up -> forward; y none. (x before z would give up.)
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}, "z is applied before x"},
        // x first: forward -> down; then y leaves down alone. (y before x would give down too, so
        // also check the forward of (45, 90, 0): Rx(45) f = (0, -h, h), Ry(90) -> (h, -h, 0).)
        {{45, 90, 0}, {0, 0, 1}, {h, -h, 0}, "x is applied before y"},
        {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}, "negative yaw turns left"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ExpectVec(Euler(c.euler) * c.in, c.out);
    }
}

TEST(Math, EulerAndAngleAxisQuaternionComponents) {
    // (30, 0, 0): turn of 30 about x -> (w, x, y, z) = (cos 15, sin 15, 0, 0)
    //   cos 15 = 0.9659258, sin 15 = 0.2588190.
    glm::quat q = Euler(30, 0, 0);
    EXPECT_NEAR(q.w, 0.9659258f, kTol);
    EXPECT_NEAR(q.x, 0.2588190f, kTol);
    EXPECT_NEAR(q.y, 0.0f, kTol);
    EXPECT_NEAR(q.z, 0.0f, kTol);
    // AngleAxis(90, up) = (cos 45, 0, sin 45, 0); the axis is normalized first.
    glm::quat a = km::math::AngleAxis(90, {0, 5, 0});
    EXPECT_NEAR(a.w, 0.7071068f, kTol);
    EXPECT_NEAR(a.y, 0.7071068f, kTol);
    EXPECT_NEAR(a.x, 0.0f, kTol);
    EXPECT_NEAR(a.z, 0.0f, kTol);
    // Half turn about z: right -> (cos180, sin180, 0) = left.
    ExpectVec(km::math::AngleAxis(180, {0, 0, 1}) * glm::vec3(1, 0, 0), {-1, 0, 0});
    // A zero axis is no turn at all.
    ExpectSameRotation(km::math::AngleAxis(45, {0, 0, 0}), km::math::kIdentity);
}

TEST(Math, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        glm::quat q;
        glm::vec3 expected;
        const char* why;
    };
    const Case cases[] = {
        {km::math::kIdentity, {0, 0, 0}, "identity"},
        {km::math::AngleAxis(90, {0, 1, 0}), {0, 90, 0}, "pure yaw"},
        {km::math::AngleAxis(-90, {0, 1, 0}), {0, 270, 0}, "-90 wraps to 270"},
        {km::math::AngleAxis(-30, {1, 0, 0}), {330, 0, 0}, "pitch -30 reads 330"},
        {km::math::AngleAxis(-45, {0, 0, 1}), {0, 0, 315}, "roll -45 reads 315"},
        {Euler(10, 20, 30), {10, 20, 30}, "general angles come back"},
        {Euler(-10, 380, -20), {350, 20, 340}, "inputs outside [0, 360) come back wrapped"},
        // x beyond 90 is read back as the equivalent with x in [-90, 90]: (120, 0, 0) is the same
        // turn as (60, 180, 180), since Ry(180) Rx(60) Rz(180) = Rx(120).
        {Euler(120, 0, 0), {60, 180, 180}, "x folds into [-90, 90]"},
        // Gimbal lock at x = 90: R = Ry(y) Rx(90) Rz(z) has first row (cos(y-z), sin(y-z), 0), so
        // only y - z is defined and it all goes to y: (90, 0, 30) reads (90, -30 -> 330, 0).
        {Euler(90, 0, 30), {90, 330, 0}, "gimbal lock at +90"},
        {Euler(90, 30, 0), {90, 30, 0}, "gimbal lock, yaw only"},
        // At x = -90 the first row is (cos(y+z), -sin(y+z), 0): (270, 10, 20) reads (270, 30, 0).
        {Euler(270, 10, 20), {270, 30, 0}, "gimbal lock at -90"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        glm::vec3 e = EulerAngles(c.q);
        ExpectAngles(e, c.expected);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        ExpectSameRotation(Euler(e), c.q);
    }
    // A tiny negative angle must not read 360.
    glm::vec3 e = EulerAngles(km::math::AngleAxis(-1e-6f, {0, 1, 0}));
    EXPECT_LT(e.y, 360.0f);
}

TEST(Math, LookRotation) {
    const float h = std::sqrt(0.5f);
    struct Case {
        glm::vec3 forward;
        glm::vec3 up;
        glm::vec3 euler;
        const char* why;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}, {0, 0, 0}, "forward is no turn"},
        {{1, 0, 0}, {0, 1, 0}, {0, 90, 0}, "right is yaw 90 (Ry(90) forward = right)"},
        {{0, 0, -1}, {0, 1, 0}, {0, 180, 0}, "back is yaw 180"},
        {{3, 0, 3}, {0, 1, 0}, {0, 45, 0}, "length does not matter"},
        // Rx(45) forward = (0, -h, h); Ry(180) flips x and z: (0, -h, -h).
        {{0, -1, -1}, {0, 1, 0}, {45, 180, 0}, "down and back"},
        // Up becomes right: Rz(a) up = (-s, c, 0) = (1, 0, 0) needs a = -90 -> 270.
        {{0, 0, 1}, {1, 0, 0}, {0, 0, 270}, "roll from the up hint"},
        // Up hint tilted towards forward still gives no roll: only its part across forward counts.
        {{0, 0, 1}, {0, 1, 1}, {0, 0, 0}, "up hint is made perpendicular"},
        // Straight up: Rx(-90) forward = (0, -sin(-90), cos(-90)) = (0, 1, 0); -90 reads 270.
        {{0, 1, 0}, {0, 1, 0}, {270, 0, 0}, "up parallel to forward: looking up"},
        {{0, -1, 0}, {0, 1, 0}, {90, 0, 0}, "up parallel to forward: looking down"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        glm::quat q = km::math::LookRotation(c.forward, c.up);
        ExpectVec(q * glm::vec3(0, 0, 1), glm::normalize(c.forward));
        ExpectAngles(EulerAngles(q), c.euler);
    }
    // The default up is world up; the rotated up of a level look stays world up.
    ExpectVec(km::math::LookRotation({1, 0, 0}) * glm::vec3(0, 1, 0), {0, 1, 0});
    ExpectVec(km::math::Forward(km::math::LookRotation({0, -1, -1})), {0, -h, -h});
    // A zero direction gives no turn (and no NaN).
    ExpectSameRotation(km::math::LookRotation({0, 0, 0}), km::math::kIdentity);
}

TEST(Math, FromToRotation) {
    // x to y is a quarter turn about z: (cos45, 0, 0, sin45).
    glm::quat q = km::math::FromToRotation({1, 0, 0}, {0, 2, 0});
    ExpectSameRotation(q, glm::quat(0.7071068f, 0, 0, 0.7071068f));
    // The same direction is no turn; a zero vector is no turn.
    ExpectSameRotation(km::math::FromToRotation({0, 0, 1}, {0, 0, 5}), km::math::kIdentity);
    ExpectSameRotation(km::math::FromToRotation({0, 0, 0}, {0, 0, 1}), km::math::kIdentity);
    // Opposite directions: a half turn that still maps from onto to.
    for (glm::vec3 from : {glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)}) {
        glm::quat h = km::math::FromToRotation(from, -from);
        ExpectVec(h * from, -from);
        EXPECT_NEAR(km::math::Angle(h, km::math::kIdentity), 180.0f, kAngleTol);
    }
}

TEST(Math, SlerpLerpAndQuaternionAngle) {
    glm::quat yaw90 = km::math::AngleAxis(90, {0, 1, 0});
    // Halfway between none and a quarter yaw is an eighth: (cos 22.5, 0, sin 22.5, 0).
    glm::quat half = km::math::Slerp(km::math::kIdentity, yaw90, 0.5f);
    ExpectSameRotation(half, glm::quat(0.9238795f, 0, 0.3826834f, 0));
    // -q is the same rotation: slerp still takes the short way.
    ExpectSameRotation(km::math::Slerp(km::math::kIdentity, -yaw90, 0.5f), half);
    // t is clamped; unclamped goes on: t = 2 is a half turn about y.
    ExpectSameRotation(km::math::Slerp(km::math::kIdentity, yaw90, 2.0f), yaw90);
    ExpectSameRotation(km::math::SlerpUnclamped(km::math::kIdentity, yaw90, 2.0f),
                       glm::quat(0.0f, 0.0f, 1.0f, 0.0f));
    // Normalized lerp of a symmetric pair lands on the same halfway rotation.
    ExpectSameRotation(km::math::Lerp(km::math::kIdentity, yaw90, 0.5f), half);

    EXPECT_NEAR(km::math::Angle(km::math::kIdentity, yaw90), 90.0f, kAngleTol);
    EXPECT_NEAR(km::math::Angle(km::math::kIdentity, -yaw90), 90.0f, kAngleTol);
    EXPECT_EQ(km::math::Angle(yaw90, yaw90), 0.0f);
    // 30 degrees towards a 90-degree target, then never past it.
    EXPECT_NEAR(km::math::Angle(km::math::RotateTowards(km::math::kIdentity, yaw90, 30), km::math::kIdentity),
                30.0f, kAngleTol);
    ExpectSameRotation(km::math::RotateTowards(km::math::kIdentity, yaw90, 200), yaw90);
}

TEST(Math, ScalarHelpers) {
    using namespace km::math;
    struct Case {
        float actual;
        float expected;
        const char* what;
    };
    const Case cases[] = {
        {Clamp(5.0f, 0.0f, 3.0f), 3.0f, "Clamp above"},
        {Clamp(-1.0f, 0.0f, 3.0f), 0.0f, "Clamp below"},
        {Clamp01(1.5f), 1.0f, "Clamp01"},
        {Lerp(0, 10, 0.25f), 2.5f, "Lerp"},
        {Lerp(0, 10, 1.5f), 10.0f, "Lerp clamps t"},
        {LerpUnclamped(0, 10, 1.5f), 15.0f, "LerpUnclamped"},
        {InverseLerp(10, 20, 15), 0.5f, "InverseLerp"},
        {InverseLerp(10, 20, 25), 1.0f, "InverseLerp clamps"},
        {InverseLerp(20, 10, 15), 0.5f, "InverseLerp reversed"},
        {InverseLerp(5, 5, 5), 0.0f, "InverseLerp empty range"},
        {MoveTowards(0, 10, 3), 3.0f, "MoveTowards step"},
        {MoveTowards(0, 2, 3), 2.0f, "MoveTowards stops at target"},
        {MoveTowards(0, -10, 3), -3.0f, "MoveTowards negative"},
        {Repeat(7.5f, 3), 1.5f, "Repeat: 7.5 - 2*3"},
        {Repeat(-1, 3), 2.0f, "Repeat negative: -1 + 3"},
        {PingPong(1, 3), 1.0f, "PingPong rising"},
        {PingPong(4, 3), 2.0f, "PingPong falling: 3 - |4 - 3|"},
        {PingPong(6, 3), 0.0f, "PingPong back at 0"},
        {DeltaAngle(350, 10), 20.0f, "DeltaAngle across 0"},
        {DeltaAngle(10, 350), -20.0f, "DeltaAngle backwards"},
        {DeltaAngle(0, 180), 180.0f, "DeltaAngle half turn is +180"},
        {DeltaAngle(0, 540), 180.0f, "DeltaAngle extra turns"},
        {Sign(0.0f), 1.0f, "Sign of 0 is 1"},
        {Sign(-2.0f), -1.0f, "Sign negative"},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.actual, c.expected, 1e-5f) << c.what;
    EXPECT_EQ(Clamp(7, 0, 5), 5);
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Approximately(1000000.0f, 1000000.5f));  // relative: 0.5 < 1e-6 * 1e6
}

TEST(Math, SmoothDamp) {
    // current 0, target 10, velocity 0, smooth time 1, step 0.5:
    //   omega = 2, x = 1, decay = 1 / (1 + 1 + 0.48 + 0.235) = 1 / 2.715 = 0.3683241
    //   change = -10, temp = (0 + 2 * -10) * 0.5 = -10
    //   velocity = (0 - 2 * -10) * decay = 7.366483
    //   output = 10 + (-10 - 10) * decay = 2.633517
    float v = 0.0f;
    EXPECT_NEAR(km::math::SmoothDamp(0, 10, v, 1.0f, 0.5f), 2.633517f, 1e-4f);
    EXPECT_NEAR(v, 7.366483f, 1e-4f);
    // A smoothing time of 0 (never set) counts as 0.0001 and all but reaches the target in one
    // 1/60 s frame: omega = 20000, x = 333.333, denominator = 1 + 333.333 + 0.48 x^2 + 0.235 x^3
    //   = 8757371.4, decay = 1.14189e-7, temp = 20000 * -10 / 60 = -3333.333,
    //   output = 10 + (-10 - 3333.333) * decay = 9.999618.
    v = 0.0f;
    EXPECT_NEAR(km::math::SmoothDamp(0, 10, v, 0.0f, 1.0f / 60), 9.999618f, 2e-5f);
    EXPECT_FALSE(std::isnan(v));
    // No time step, no change.
    v = 3.0f;
    EXPECT_EQ(km::math::SmoothDamp(1, 10, v, 1.0f, 0.0f), 1.0f);
}

TEST(Math, VectorHelpers) {
    using namespace km::math;
    ExpectVec(Normalized(glm::vec3(3, 4, 0)), {0.6f, 0.8f, 0});
    ExpectVec(Normalized(glm::vec3(0, 0, 0)), {0, 0, 0});
    ExpectVec(Normalized(glm::vec3(1e-6f, 0, 0)), {0, 0, 0});  // below 1e-5 counts as zero
    EXPECT_EQ(Normalized(glm::vec2(0, 0)), glm::vec2(0, 0));
    EXPECT_FLOAT_EQ(Magnitude(glm::vec3(3, 4, 0)), 5.0f);
    EXPECT_FLOAT_EQ(Distance(glm::vec3(1, 1, 1), glm::vec3(4, 5, 1)), 5.0f);
    EXPECT_FLOAT_EQ(Dot(glm::vec3(1, 2, 3), glm::vec3(4, 5, 6)), 32.0f);  // 4 + 10 + 18
    // Right x up = forward in these numbers: (0*0 - 0*1, 0*0 - 1*0, 1*1 - 0*0).
    ExpectVec(Cross(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)), {0, 0, 1});
    ExpectVec(Project({1, 1, 0}, {0, 2, 0}), {0, 1, 0});  // (0,2,0) * (2 / 4)
    ExpectVec(Project({1, 1, 0}, {0, 0, 0}), {0, 0, 0});
    ExpectVec(ProjectOnPlane({1, 1, 0}, {0, 1, 0}), {1, 0, 0});
    ExpectVec(Reflect({1, -1, 0}, {0, 1, 0}), {1, 1, 0});  // -2 * (-1) * up + (1,-1,0)
    ExpectVec(MoveTowards(glm::vec3(0), glm::vec3(0, 0, 10), 4), {0, 0, 4});
    ExpectVec(MoveTowards(glm::vec3(0), glm::vec3(0, 0, 10), 40), {0, 0, 10});

    EXPECT_NEAR(Angle(glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)), 90.0f, kAngleTol);
    EXPECT_NEAR(Angle(glm::vec3(1, 0, 0), glm::vec3(1, 1, 0)), 45.0f, kAngleTol);
    EXPECT_NEAR(Angle(glm::vec3(1, 0, 0), glm::vec3(-2, 0, 0)), 180.0f, kAngleTol);
    EXPECT_EQ(Angle(glm::vec3(0, 0, 0), glm::vec3(1, 0, 0)), 0.0f);
    // forward x right = (0*0 - 1*0, 1*1 - 0*0, 0) = up, so the turn forward -> right about up is +90,
    // as AngleAxis(90, up) turns forward to right.
    EXPECT_NEAR(SignedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90.0f, kAngleTol);
    EXPECT_NEAR(SignedAngle({0, 0, 1}, {-1, 0, 0}, {0, 1, 0}), -90.0f, kAngleTol);
}

}  // namespace
