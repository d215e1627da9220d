#pragma once
// Math helpers over GLM with the game's conventions.
//
// Coordinates: left-handed, y up, z forward, x right. A rotation is a glm::quat; it turns a vector
// with `q * v`, and an object's forward is `q * (0,0,1)`. Rotating by a positive angle about y turns
// forward towards right; a positive angle about x turns forward down; a positive angle about z turns
// right towards up.
// Euler angles are in degrees and are applied about z first, then x, then y
// (q = AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward)). Angles read back from a
// rotation lie in [0, 360).
//
// All functions are pure and thread-safe. Degenerate input (zero vectors) gives a documented
// neutral result instead of NaN.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <limits>

namespace km::math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Smallest positive float (denormal), used as an absolute floor by Approximately.
inline constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
inline const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};  // (w, x, y, z)

// ---- Rotations ----

// Rotation from Euler angles in degrees (z, then x, then y).
glm::quat Euler(const glm::vec3& degrees);
inline glm::quat Euler(float x, float y, float z) {
    return Euler(glm::vec3(x, y, z));
}
// Euler angles in degrees of a rotation, each in [0, 360). x is read in [-90, 90] before wrapping
// (so 300 means -60). At x = +-90 (gimbal lock) z reads 0 and y carries the whole turn.
glm::vec3 EulerAngles(const glm::quat& q);
// Rotation of `degrees` about `axis` (normalized here; a zero axis gives the identity).
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
// Rotation whose forward is `forward` and whose up lies in the plane of `forward` and `up`.
// A zero forward gives the identity. When `up` is parallel to `forward` the result is
// FromToRotation(kForward, forward) (looking straight up reads (270, 0, 0), straight down (90, 0, 0)).
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = kUp);
// Shortest rotation turning direction `from` into direction `to`. Either zero gives the identity;
// opposite directions give a half turn about an axis perpendicular to `from`.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
// Spherical interpolation along the shorter arc; t is clamped to [0, 1].
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t);
// Normalized linear interpolation along the shorter arc; t is clamped to [0, 1].
glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);
// Angle in degrees [0, 180] between two rotations (0 when they are within float noise).
float Angle(const glm::quat& a, const glm::quat& b);
// Turns `from` towards `to` by at most `maxDegrees` (never past `to`).
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
inline float Dot(const glm::quat& a, const glm::quat& b) {
    return glm::dot(a, b);
}
inline glm::quat Inverse(const glm::quat& q) {
    return glm::inverse(q);
}
inline glm::vec3 Forward(const glm::quat& q) {
    return q * kForward;
}
inline glm::vec3 Up(const glm::quat& q) {
    return q * kUp;
}
inline glm::vec3 Right(const glm::quat& q) {
    return q * kRight;
}

// ---- Scalars ----

inline float Clamp(float v, float min, float max) {
    return v < min ? min : (v > max ? max : v);
}
inline int Clamp(int v, int min, int max) {
    return v < min ? min : (v > max ? max : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float v);
// Moves current towards target by at most maxDelta (a negative maxDelta moves away).
float MoveTowards(float current, float target, float maxDelta);
// t wrapped into [0, length) (also for negative t).
float Repeat(float t, float length);
// t bouncing between 0 and length.
float PingPong(float t, float length);
// Shortest signed difference target - current in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// True when a and b differ by less than a millionth of the larger magnitude.
bool Approximately(float a, float b);
// -1 for negative values, else 1 (0 counts as positive).
inline float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}
// Critically damped approach of current towards target over about `smoothTime` seconds, keeping
// the rate in `velocity` between calls. smoothTime is at least 0.0001; deltaTime <= 0 changes nothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = kInfinity);

// ---- Vectors ----

inline float Dot(const glm::vec3& a, const glm::vec3& b) {
    return glm::dot(a, b);
}
inline float Dot(const glm::vec2& a, const glm::vec2& b) {
    return glm::dot(a, b);
}
inline glm::vec3 Cross(const glm::vec3& a, const glm::vec3& b) {
    return glm::cross(a, b);
}
inline float SqrMagnitude(const glm::vec3& v) {
    return glm::dot(v, v);
}
inline float SqrMagnitude(const glm::vec2& v) {
    return glm::dot(v, v);
}
inline float Magnitude(const glm::vec3& v) {
    return glm::length(v);
}
inline float Magnitude(const glm::vec2& v) {
    return glm::length(v);
}
inline float Distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b);
}
inline float Distance(const glm::vec2& a, const glm::vec2& b) {
    return glm::length(a - b);
}
// Unit vector along v; vectors shorter than 1e-5 give zero.
glm::vec3 Normalized(const glm::vec3& v);
glm::vec2 Normalized(const glm::vec2& v);
inline glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}
inline glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
inline glm::vec2 LerpUnclamped(const glm::vec2& a, const glm::vec2& b, float t) {
    return a + (b - a) * t;
}
inline glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
inline glm::vec4 LerpUnclamped(const glm::vec4& a, const glm::vec4& b, float t) {
    return a + (b - a) * t;
}
inline glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
// Moves current towards target by at most maxDistance along the straight line.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
// Unsigned angle in degrees [0, 180] between two directions; 0 when either is (nearly) zero.
float Angle(const glm::vec3& from, const glm::vec3& to);
// Angle from `from` to `to` in degrees [-180, 180], positive when the turn is a positive rotation
// about `axis` as AngleAxis reads it (SignedAngle(forward, right, up) == 90).
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
// v projected onto the line along onNormal (zero when onNormal is zero).
glm::vec3 Project(const glm::vec3& v, const glm::vec3& onNormal);
// v minus its component along planeNormal.
glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal);
// Direction mirrored at the plane with unit normal `normal`.
glm::vec3 Reflect(const glm::vec3& direction, const glm::vec3& normal);

}  // namespace km::math
