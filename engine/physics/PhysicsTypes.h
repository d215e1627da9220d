#pragma once
// Plain data of the physics layer: ids, poses, collider and body descriptions, query hits and
// contact events. Nothing here depends on the physics library underneath.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SlotMap.h"

namespace km {

// Generation-checked ids: a destroyed collider or body reads as invalid from then on.
struct ColliderId {
    SlotId slot;
    explicit operator bool() const { return bool(slot); }
    friend bool operator==(const ColliderId&, const ColliderId&) = default;
};
struct BodyId {
    SlotId slot;
    explicit operator bool() const { return bool(slot); }
    friend bool operator==(const BodyId&, const BodyId&) = default;
};
struct JointId {
    SlotId slot;
    explicit operator bool() const { return bool(slot); }
    friend bool operator==(const JointId&, const JointId&) = default;
};

// World placement as the object's transform gives it; scale is the object's world (lossy) scale.
struct PhysicsPose {
    glm::vec3 position{0.0f};
    glm::quat rotation = glm::identity<glm::quat>();
    glm::vec3 scale{1.0f};
};

enum class ColliderShape : uint8_t { Box, Sphere, Capsule, Mesh };

// Triangle mesh from the content store: every three indices make one triangle.
struct CollisionMesh {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
};

// A collider in its object's local space. Sizes are multiplied by the pose's scale:
// box size per axis; sphere radius by the largest axis; capsule height by its axis and radius by
// the larger of the other two; mesh vertices per axis. The centre is an offset in the object's
// scaled local space. Sizes are exact: no collision margin rounds or grows them.
struct ColliderDesc {
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  // box: full edge lengths
    float radius = 0.5f;   // sphere and capsule
    float height = 2.0f;   // capsule: total length, caps included
    int direction = 1;     // capsule axis: 0 x, 1 y, 2 z
    std::shared_ptr<const CollisionMesh> mesh;
    bool convex = false;   // mesh: use the convex hull of its vertices
    bool enabled = true;   // a disabled collider takes part in nothing
    bool trigger = false;  // overlaps only: no contact response, trigger events, queries by the flag
    int layer = 0;         // 0..31
    std::string tag = "Untagged";
    uint64_t user = 0;  // opaque handle of the owner (the collider component)
};

// Freeze flags of a rigid body (combine with |).
enum BodyConstraints : uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = 14,
    kFreezeRotation = 112,
    kFreezeAll = 126,
};

// How a force or torque vector is applied:
//   Force          continuous force (N) over the next step; divided by the mass
//   Acceleration   continuous acceleration over the next step; mass ignored
//   Impulse        instant impulse (N s): velocity changes by value / mass at once
//   VelocityChange instant change of velocity; mass ignored
// For torques the mass is the inertia tensor and the velocity the angular velocity.
enum class ForceMode : uint8_t { Force, Acceleration, Impulse, VelocityChange };

struct BodyDesc {
    float mass = 1.0f;
    bool useGravity = true;
    bool kinematic = false;  // moved only by poses set from outside; pushes dynamic bodies
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};  // radians per second
    float maxAngularVelocity = 7.0f;  // radians per second; the spin is clamped to it every step
    uint32_t constraints = kFreezeNone;
    uint64_t user = 0;  // opaque handle of the owner (the rigid-body component)
};

// One query hit. Distance is along the query direction from its origin (0 for a cast that
// starts overlapping the collider); the normal points out of the collider.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    ColliderId collider;
    BodyId body;  // the body the collider belongs to, null for a static collider
    uint64_t user = 0;
};

enum class ContactPhase : uint8_t { Enter, Stay, Exit };

// Normals point from the other collider towards this one (out of the other's surface).
struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float separation = 0.0f;  // negative while the shapes overlap
};

// One touching pair, reported once per step from the first collider's side. `Swapped` gives the
// second collider's view of the same event (ids exchanged, normals reversed). Exit events and
// trigger events carry no points.
struct ContactEvent {
    static constexpr int kMaxPoints = 4;

    ContactPhase phase = ContactPhase::Enter;
    bool trigger = false;  // either collider is a trigger
    ColliderId collider;
    ColliderId otherCollider;
    BodyId body;
    BodyId otherBody;
    uint64_t user = 0;
    uint64_t otherUser = 0;
    uint64_t bodyUser = 0;
    uint64_t otherBodyUser = 0;
    int layer = 0;
    int otherLayer = 0;
    int pointCount = 0;
    std::array<ContactPoint, kMaxPoints> points{};

    ContactEvent Swapped() const;
};

// A hinge between a body and another body (or the world): the body turns about one axis
// through one point. Anchor and axis are in the body's own axes, from its origin; the other
// body's side is taken from where both are when the joint is made. Angles are in degrees about
// the axis, 0 at the joint's making; with limits the turn stays within [minAngle, maxAngle].
struct HingeDesc {
    glm::vec3 anchor{0.0f};
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    bool useLimits = false;
    float minAngle = 0.0f;
    float maxAngle = 0.0f;
};

}  // namespace km
