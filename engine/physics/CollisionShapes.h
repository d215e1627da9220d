#pragma once
// Bullet shapes for collider descriptions, and the two geometric questions the queries ask of a
// single collider: does it contain a point, and which of its points is nearest to a point.
// Internal to the physics module (the only header here that includes Bullet).

#include <memory>

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsTypes.h"

namespace km::physics {

inline btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline btQuaternion ToBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                     static_cast<float>(q.z()));
}
inline btTransform ToBt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(glm::normalize(rotation)), ToBt(position));
}

// A built shape; `mesh` keeps the triangle data a non-convex mesh shape points into.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
};

// Checks a description; on a fault fills `why` and returns false.
bool ValidateDesc(const ColliderDesc& desc, const char*& why);

// Builds the shape of `desc` at world scale `scale` with zero collision margin (exact sizes).
// Sizes are baked into the shape, so a new scale needs a new shape.
BuiltShape BuildShape(const ColliderDesc& desc, const glm::vec3& scale);

// Whether `point` (world) lies strictly inside the shape placed at `shapeWorld`. A non-convex
// mesh has no inside.
bool ShapeContains(const btCollisionShape& shape, const btTransform& shapeWorld, const btVector3& point);

// The point of the shape nearest to `point` (world); the point itself when inside.
btVector3 ShapeClosestPoint(const btCollisionShape& shape, const btTransform& shapeWorld,
                            const btVector3& point);

}  // namespace km::physics
