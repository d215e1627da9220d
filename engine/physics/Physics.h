#pragma once
// Physics: the game's entry to the physics world of the collider and rigid-body components.
// Main thread only.
//
// Queries (the rules of engine/physics/PhysicsWorld.h hold: disabled colliders never hit, a ray
// never reports the collider its origin is inside, all-hits results are one per collider in
// creation order, truncated at the buffer, capsule casts report colliders overlapping the start
// at distance 0). Moved transforms are pushed into the world first, and colliders whose
// component or object was destroyed earlier in the frame are never reported. Without a mask a
// query uses every layer but the reserved "Ignore Raycast" one (Layers::DefaultRaycastMask()).
//
// The step: the physics system runs in FramePhase::Physics on every fixed step (scaled time:
// time scale 0 runs no step). It pushes moved transforms, steps the world, writes the poses of
// dynamic bodies back to their transforms, then delivers the step's contacts:
//   OnContactEnter/Stay/Exit (both colliders solid) or OnTriggerEnter/Stay/Exit (either is a
//   trigger) on every live component of the collider's object and, when the collider belongs
//   to a body on another object, of the body's object (components switched off included, so a
//   handler may switch itself on). Each side gets the other collider, its object, and a first
//   contact point and normal (from the other towards this side); `Physics::Details(info)` gives
//   all of it inside the handler. Velocities read in a handler are post-step values. A handler
//   may destroy either object: delivery to a side whose collider or object is gone stops.
//
// Pointer picks: `PointerDown(ray)` finds the nearest collider along the ray (as `Raycast`
// without a mask) and calls OnPointerDown on the active and enabled components of its object.

#include <array>
#include <span>

#include <glm/glm.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Events.h"
#include "engine/scene/Handle.h"

namespace km {

class Collider;
class Rigidbody;
class Transform;

// One query hit.
struct PhysicsHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // out of the collider
    float distance = 0.0f;   // along the query direction from its origin
    Handle<Collider> collider;
    Handle<Rigidbody> rigidbody;  // the body the collider belongs to; null for a static one

    Collider* GetCollider() const { return collider.Get(); }
    Transform* GetTransform() const;  // the collider's object's transform, null when gone
};

// Everything about one contact, as the receiving side sees it. The ContactInfo handed to the
// contact hooks is the base of one of these (see Physics::Details).
struct Collision : ContactInfo {
    ContactPhase phase = ContactPhase::Enter;
    bool trigger = false;
    Handle<Rigidbody> rigidbody;                                    // this side's body, null when static
    Handle<Rigidbody> otherRigidbody;                               // the other side's body, null when static
    int otherLayer = 0;                                             // the other collider's layer
    int contactCount = 0;                                           // 0 for exits and triggers
    std::array<ContactPoint, ContactEvent::kMaxPoints> contacts{};  // normals towards this side
    // The two bodies' velocities as they came into the step that reports the contact, before the
    // step solved it (the speed of a landing or a strike; the bodies' velocities now are what the
    // step left of them). Zero for a static side.
    glm::vec3 impactVelocity{0.0f};
    glm::vec3 otherImpactVelocity{0.0f};
};

class Physics {
public:
    static constexpr float kUnlimited = PhysicsWorld::kUnlimited;

    // Nearest hit; false (hit untouched) when there is none.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, PhysicsHit& hit,
                        float maxDistance = kUnlimited);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, PhysicsHit& hit,
                        float maxDistance, uint32_t layerMask);
    // Every collider along the ray into the caller's buffer; returns the count written.
    static int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                          std::span<PhysicsHit> hits);
    static int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                          std::span<PhysicsHit> hits, uint32_t layerMask);
    // A capsule (sphere centres point1 and point2) swept along `direction` for `maxDistance`.
    static int CapsuleCastAll(const glm::vec3& point1, const glm::vec3& point2, float radius,
                              const glm::vec3& direction, float maxDistance, std::span<PhysicsHit> hits);
    static int CapsuleCastAll(const glm::vec3& point1, const glm::vec3& point2, float radius,
                              const glm::vec3& direction, float maxDistance, std::span<PhysicsHit> hits,
                              uint32_t layerMask);

    // Whether queries hit trigger colliders (default true): callers read, switch and restore it.
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    static uint32_t DefaultRaycastLayers();
    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);

    // Pushes moved transforms into the world now (queries and steps do it themselves).
    static void SyncTransforms();

    // Pointer picks. `Pick` only finds the collider; `PointerDown` also calls the hook.
    static Handle<Collider> Pick(const glm::vec3& origin, const glm::vec3& direction);
    static Handle<Collider> PointerDown(const glm::vec3& origin, const glm::vec3& direction,
                                        const PointerEvent& event = {});

    // Inside a contact hook: the whole contact behind `info`; null for any other ContactInfo.
    static const Collision* Details(const ContactInfo& info);
};

}  // namespace km
