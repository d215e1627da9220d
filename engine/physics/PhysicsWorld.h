#pragma once
// The physics world: colliders, rigid bodies, scene queries and contact events, on Bullet
// underneath (no Bullet type appears here). Main thread only.
//
// Poses come from outside. The caller (the component layer) sets a collider's or body's world
// pose whenever its transform changes; changes are kept and pushed into the simulation before
// every query and every step (`Sync`), so a query sees the poses as they are at the call. The
// sync hook, when set, runs first, so the caller can push its moved transforms lazily.
//
// Colliders and bodies. A collider without a body is static (moving it just places it). A
// collider attached to a body moves with it: its offset from the body is taken from the two world
// poses at attach time and whenever the collider's pose is set. Setting a body's pose teleports
// it (velocities are kept). After a step, `BodyPose` holds the simulated pose to write back to
// the transform (`ColliderPose` likewise for every collider of the body). A body's centre of
// mass is its origin. Non-convex meshes collide only with convex shapes (and never simulate as
// dynamic shapes: on a dynamic body they still collide as their mesh, without proper inertia).
//
// Layers come from the project table km::Layers (engine/scene/Layers.h). Contacts happen only
// between layers its collision matrix lets collide; the world reads the matrix when it is made
// and again at every step (and on `ReadLayers`), and pairs already touching are filtered again
// when it changed. Queries take a layer mask, by default every layer but the table's reserved
// ignore-raycast layer (read at each query).
//
// Queries (the shooting code depends on these rules):
// - Disabled colliders are never hit. Trigger colliders are hit only while `QueriesHitTriggers`.
// - A ray never reports a collider that contains its origin (a non-convex mesh has no inside:
//   it is hit only on faces turned towards the ray).
// - The all-hits queries report one hit per collider (its nearest), in a deterministic order
//   that does not depend on distance: the order in which the colliders were created. Results are
//   truncated at the caller's buffer size; the count written is returned.
// - A capsule cast also reports every collider the capsule overlaps where it starts, at distance
//   0, with the collider's point nearest to `point1` (the point itself when inside) and the normal
//   against the cast direction.
// - Unlimited distance: pass `kUnlimited` (any distance above the world's extent is clamped).
//
// Contacts: during a step the touching pairs are collected; after it, each pair that started,
// went on or ended touching is one event (`Contacts`). `DeliverContacts` hands them to a handler;
// the handler may create and destroy colliders and bodies: events of a collider destroyed before
// its turn are skipped. Velocities read in a handler are those after the step.
//
// Explosion force (`AddExplosionForce`): with d the distance from the explosion centre to the
// body's centre of mass, a body farther than the radius gets nothing; otherwise it gets
// force x (1 - d / radius) (linear falloff, full strength at the centre) along the direction from
// the centre, lowered by `upwardsModifier` along y, to the centre of mass (straight up when they
// coincide), applied at the centre of mass in the given mode. A radius of 0 or less means no
// falloff and no limit.

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>

#include "engine/physics/PhysicsTypes.h"

namespace km {

class PhysicsWorld {
public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The process-wide world the frame loop steps; a registered reset replaces it with a new one.
    static PhysicsWorld& Instance();

    // --- settings -------------------------------------------------------------------------------
    // Reads km::Layers' collision matrix now (a step does it too); existing pairs are filtered again.
    void ReadLayers();
    // km::Layers::DefaultRaycastMask(): every layer but the reserved one.
    uint32_t DefaultQueryMask() const;
    void SetGravity(const glm::vec3& gravity);  // default (0, -9.81, 0)
    glm::vec3 Gravity() const;
    // Whether queries hit trigger colliders (default true). Callers read, switch and restore it.
    bool QueriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);
    // Runs at the start of every `Sync` (so before every query and step).
    void SetSyncHook(std::function<void()> hook);

    // --- colliders ------------------------------------------------------------------------------
    // Null id (and one error line) for a bad description: layer outside 0..31, negative or
    // non-finite size, a mesh without triangles or with indices out of range.
    ColliderId CreateCollider(const ColliderDesc& desc, const PhysicsPose& pose, BodyId body = {});
    bool DestroyCollider(ColliderId id);  // false for a stale id
    bool IsValid(ColliderId id) const;
    const ColliderDesc* GetCollider(ColliderId id) const;  // null for a stale id
    // Replaces the whole description (shape, flags, layer, tag, user); false when refused.
    bool UpdateCollider(ColliderId id, const ColliderDesc& desc);
    void SetEnabled(ColliderId id, bool enabled);
    void SetTrigger(ColliderId id, bool trigger);
    void SetLayer(ColliderId id, int layer);
    void SetTag(ColliderId id, std::string tag);
    void SetConvex(ColliderId id, bool convex);
    void SetColliderPose(ColliderId id, const PhysicsPose& pose);
    // Current world pose (follows its body after a step); the identity pose for a stale id.
    PhysicsPose ColliderPose(ColliderId id) const;
    // Attaches to a body (null detaches: the collider stays where it is, static). False when stale.
    bool AttachCollider(ColliderId id, BodyId body);
    BodyId BodyOf(ColliderId id) const;

    // --- rigid bodies ---------------------------------------------------------------------------
    BodyId CreateBody(const BodyDesc& desc, const PhysicsPose& pose);
    // Its colliders stay, detached and static at their current place.
    bool DestroyBody(BodyId id);
    bool IsValid(BodyId id) const;
    void SetBodyPose(BodyId id, const PhysicsPose& pose);  // teleport
    PhysicsPose BodyPose(BodyId id) const;
    uint64_t BodyUser(BodyId id) const;

    void SetMass(BodyId id, float mass);  // above 0
    float Mass(BodyId id) const;
    void SetUseGravity(BodyId id, bool use);
    bool UseGravity(BodyId id) const;
    void SetKinematic(BodyId id, bool kinematic);
    bool IsKinematic(BodyId id) const;
    void SetVelocity(BodyId id, const glm::vec3& velocity);
    glm::vec3 Velocity(BodyId id) const;
    void SetAngularVelocity(BodyId id, const glm::vec3& velocity);
    glm::vec3 AngularVelocity(BodyId id) const;
    void SetMaxAngularVelocity(BodyId id, float max);
    float MaxAngularVelocity(BodyId id) const;
    void SetConstraints(BodyId id, uint32_t constraints);  // kFreezeNone releases all
    uint32_t Constraints(BodyId id) const;

    // Forces on a kinematic body are ignored. "Relative" vectors are in the body's own axes.
    void AddForce(BodyId id, const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(BodyId id, const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(BodyId id, const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(BodyId id, const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // See the falloff rule at the top of this file.
    void AddExplosionForce(BodyId id, float force, const glm::vec3& centre, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // --- joints ---------------------------------------------------------------------------------
    // A hinge on `body` to `other` (null: to the world) as they stand now. Null id (and one error
    // line) for a stale body, `other` equal to `body`, a zero or non-finite axis, or limits with
    // minAngle above maxAngle. A joint goes with either of its bodies; it acts only while both
    // are in the simulation.
    JointId CreateHinge(BodyId body, BodyId other, const HingeDesc& desc);
    bool DestroyJoint(JointId id);  // false for a stale id
    bool IsValid(JointId id) const;
    // Degrees the body has turned about the axis since the joint was made; 0 for a stale id.
    float HingeAngle(JointId id) const;

    // --- queries --------------------------------------------------------------------------------
    // Nearest hit along a ray; `direction` need not be unit length (it is normalised).
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = kUnlimited);
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      uint32_t layerMask);
    // Every collider along a ray into `hits`; returns the count written.
    int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                   std::span<RaycastHit> hits);
    int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                   std::span<RaycastHit> hits, uint32_t layerMask);
    // A capsule with sphere centres `point1` and `point2` swept along `direction` for `maxDistance`.
    int CapsuleCastAll(const glm::vec3& point1, const glm::vec3& point2, float radius,
                       const glm::vec3& direction, float maxDistance, std::span<RaycastHit> hits);
    int CapsuleCastAll(const glm::vec3& point1, const glm::vec3& point2, float radius,
                       const glm::vec3& direction, float maxDistance, std::span<RaycastHit> hits,
                       uint32_t layerMask);
    // Pointer pick: the nearest collider along the pointer's ray (default mask, triggers by the flag).
    std::optional<RaycastHit> Pick(const glm::vec3& origin, const glm::vec3& direction);

    // --- simulation -----------------------------------------------------------------------------
    // Pushes pending poses and settings into the simulation (queries and `Step` call it).
    void Sync();
    // One fixed step of `dt` seconds (nothing for dt <= 0); collects this step's contact events.
    void Step(float dt);
    // Events of the last step, in a deterministic order.
    std::span<const ContactEvent> Contacts() const;
    // Hands the last step's events to `handler` in order, then clears them (see the top).
    void DeliverContacts(const std::function<void(const ContactEvent&)>& handler);

    size_t ColliderCount() const;
    size_t BodyCount() const;
    size_t JointCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace km
