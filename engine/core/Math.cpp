/*
 * Rotations are built from half-angle quaternions and read back through rotation matrix entries,
 * and most results are renormalized to shed rounding error. Zero-length input is caught before it
 * can reach a division. Larger helpers stand on smaller ones: RotateTowards measures with Angle
 * and then moves with SlerpUnclamped, while DeltaAngle and PingPong are folds of Repeat. Nothing
 * is stored between calls; SmoothDamp keeps its running rate in the caller's variable.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace km::math {
namespace {

// Wraps degrees into [0, 360); -0 and values that round up to 360 read 0.
float WrapDegrees(double deg) {
    double r = std::fmod(deg, 360.0);
    // fmod keeps the sign of its input, so -60 stays -60 here and becomes 300.
    if (r < 0.0) r += 360.0;
    float f = static_cast<float>(r);
    // A tiny negative angle such as -1e-9 becomes just under 360 as a double and rounds to 360 as
    // a float, hence the second check.
    if (f >= 360.0f || f == 0.0f) f = 0.0f;
    return f;
}

glm::quat Normalize(const glm::quat& q) {
    float len = std::sqrt(glm::dot(q, q));
    if (len <= 0.0f) return kIdentity;
    return glm::quat(q.w / len, q.x / len, q.y / len, q.z / len);
}

// Any unit vector perpendicular to the unit vector v.
glm::vec3 Perpendicular(const glm::vec3& v) {
    glm::vec3 p = glm::cross(v, kRight);
    // The first cross product vanishes when v lies along the x axis; the up axis is then far from
    // parallel.
    if (SqrMagnitude(p) < 1e-6f) p = glm::cross(v, kUp);
    return glm::normalize(p);
}

}  // namespace

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    float len = glm::length(axis);
    if (len <= 0.0f) return kIdentity;
    float half = degrees * kDeg2Rad * 0.5f;
    // Dividing the sine by len normalizes the axis in the same step. For 90 degrees about up, half
    // is 45 degrees and the result is (w 0.707, y 0.707).
    glm::vec3 v = axis * (std::sin(half) / len);
    return glm::quat(std::cos(half), v.x, v.y, v.z);
}

glm::quat Euler(const glm::vec3& degrees) {
    return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) * AngleAxis(degrees.z, kForward);
}

glm::vec3 EulerAngles(const glm::quat& qIn) {
    // With R = Ry(y) Rx(x) Rz(z) the rotation matrix entries (row, column) are
    //   m12 = -sin x,  m10 = cos x sin z,  m11 = cos x cos z,  m02 = sin y cos x,  m22 = cos y cos x,
    // and with cos x = 0: m00 = cos(y -+ z), m20 = -sin(y -+ z).
    glm::quat q = Normalize(qIn);
    double w = q.w, x = q.x, y = q.y, z = q.z;
    double m12 = 2.0 * (y * z - w * x);
    double m10 = 2.0 * (x * y + w * z);
    double m11 = 1.0 - 2.0 * (x * x + z * z);
    double m02 = 2.0 * (x * z + w * y);
    double m22 = 1.0 - 2.0 * (x * x + y * y);
    // hypot is never negative, which confines ex to [-90, 90] and picks one of the two angle
    // triples that describe the same rotation.
    double cosX = std::hypot(m10, m11);
    double ex = std::atan2(-m12, cosX);
    double ey, ez;
    if (cosX > 1e-5) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: only y -+ z is defined; give all of it to y.
        double m00 = 1.0 - 2.0 * (y * y + z * z);
        double m20 = 2.0 * (x * z - w * y);
        // Euler(90, 30, 10) reads back as (90, 20, 0), and Euler(-90, 30, 10) as (270, 40, 0): the
        // same rotations with z folded into y.
        ey = std::atan2(-m20, m00);
        ez = 0.0;
    }
    constexpr double toDeg = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(ex * toDeg), WrapDegrees(ey * toDeg), WrapDegrees(ez * toDeg)};
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    float lf = glm::length(from), lt = glm::length(to);
    if (lf <= 0.0f || lt <= 0.0f) return kIdentity;
    glm::vec3 a = from / lf, b = to / lt;
    float d = glm::dot(a, b);
    if (d >= 1.0f - 1e-6f) return kIdentity;
    if (d <= -1.0f + 1e-6f) {
        // For opposite directions 1 + d and the cross product both vanish, so the general formula
        // has no axis. A quaternion with w = 0 is a half turn.
        glm::vec3 axis = Perpendicular(a);
        return glm::quat(0.0f, axis.x, axis.y, axis.z);
    }
    glm::vec3 c = glm::cross(a, b);
    // (1 + d, cross) is parallel to (cos, sin * axis) of the half angle, so no trigonometry is
    // needed. Forward to right gives d = 0 and c = (0, 1, 0), which normalizes to 90 degrees about
    // up.
    return Normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    float lf = glm::length(forward);
    if (lf <= 0.0f) return kIdentity;
    glm::vec3 z = forward / lf;
    // The operand order matters: up x forward gives right in these axes, and swapping them would
    // flip it.
    glm::vec3 x = glm::cross(up, z);
    float lx = glm::length(x);
    if (lx < 1e-6f) return FromToRotation(kForward, z);
    x /= lx;
    // Recomputed from z and x so the three axes are perpendicular even when the given up is tilted
    // or not unit length.
    glm::vec3 y = glm::cross(z, x);
    // Columns are the rotated right, up and forward axes.
    return Normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& bIn, float t) {
    glm::quat b = bIn;
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.0f) {
        // q and -q are the same rotation; negating one end selects the shorter arc.
        b = -b;
        cosTheta = -cosTheta;
    }
    float wa, wb;
    if (cosTheta > 1.0f - 1e-6f) {
        // Near zero angle sin(theta) approaches 0 and the division below would be unstable, so
        // plain linear weights are used.
        wa = 1.0f - t;
        wb = t;
    } else {
        float theta = std::acos(cosTheta);
        float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Normalize(
        glm::quat(wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z));
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

glm::quat Lerp(const glm::quat& a, const glm::quat& bIn, float t) {
    t = Clamp01(t);
    glm::quat b = glm::dot(a, bIn) < 0.0f ? -bIn : bIn;
    return Normalize(glm::quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                               a.z + (b.z - a.z) * t));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // The absolute value treats q and -q as equal, and the cap keeps rounding from pushing acos
    // out of its domain.
    float d = std::min(std::fabs(glm::dot(Normalize(a), Normalize(b))), 1.0f);
    // This cutoff reads angles below roughly 0.16 degrees as 0, and RotateTowards then lands
    // exactly on its target.
    if (d > 1.0f - 1e-6f) return 0.0f;
    return std::acos(d) * 2.0f * kRad2Deg;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    // Also works for a descending range: a = 10, b = 0, v = 2.5 gives 0.75.
    return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // floor rounds towards minus infinity, so Repeat(-1, 3) is -1 + 3 = 2. The clamp absorbs
    // rounding error.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 gives 3 - |4 - 3| = 2, already on the way back.
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 350 to 10 the wrapped difference is 20; from 10 to 350 it is 340, which becomes -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

bool Approximately(float a, float b) {
    // The kEpsilon floor lets two zeros compare equal under the strict <. The test is relative, so
    // 1e-10 does not match 0.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8.0f);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // Written as a negation so that a NaN deltaTime also returns early, with velocity untouched.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Padé-style approximation of exp(-x), good for the steps a frame takes.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // Speed is limited by shortening the gap: the spring chases a target at most maxChange away,
    // while originalTarget keeps the real one for the overshoot test.
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the real target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        // The condition compares two sides, so it catches passing the target from below and from
        // above. Clearing velocity stops the next call from carrying on past it.
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

glm::vec3 Normalized(const glm::vec3& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0.0f);
}

glm::vec2 Normalized(const glm::vec2& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec2(0.0f);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    glm::vec3 d = target - current;
    float dist = glm::length(d);
    // The zero test matters when maxDistance is negative and the points coincide: the division
    // below would give NaN.
    if (dist <= maxDistance || dist == 0.0f) return target;
    return current + d / dist * maxDistance;
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
    float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f) return 0.0f;
    float c = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    // Sign(0) is 1, so when the cross product is zero, as for exactly opposite directions, the
    // result is +180.
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

glm::vec3 Project(const glm::vec3& v, const glm::vec3& onNormal) {
    float sq = SqrMagnitude(onNormal);
    if (sq < kEpsilon) return glm::vec3(0.0f);
    // Dividing by the squared length means onNormal need not be unit: (3, 4, 0) onto (2, 0, 0)
    // gives 6 / 4 = 1.5, hence (3, 0, 0).
    return onNormal * (glm::dot(v, onNormal) / sq);
}

glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal) {
    return v - Project(v, planeNormal);
}

glm::vec3 Reflect(const glm::vec3& direction, const glm::vec3& normal) {
    return direction - 2.0f * glm::dot(normal, direction) * normal;
}

}  // namespace km::math
