#pragma once
// PhysicsBridge (engine internal): ties the collider and rigid-body components to the physics
// world (PhysicsWorld::Instance()). Components call it from their hooks and setters; it
//   - keeps the components that have world objects, by handle: one freed without its hooks
//     (a reset of the scene) is dropped by the next pass,
//   - pushes moved transforms from the world's sync hook, cheaply: nothing when no transform
//     changed since the last push (Transform change stamps), else only the changed ones,
//   - re-attaches colliders to their nearest ancestor body after re-parenting or when bodies
//     come and go, and re-reads object layers after a layer change,
//   - makes the hinge joints' world joints before each step, once their bodies exist, and again
//     when a body was made again,
//   - registers the physics system (FramePhase::Physics): push, step, write back, contacts.
// Its state is reset with the service registry ("km.physics.bridge").

#include <cstdint>

#include "engine/physics/PhysicsTypes.h"

namespace km {

class Collider;
class Rigidbody;
class HingeJoint;
class PhysicsWorld;
class Component;
struct Collision;

class PhysicsBridge {
public:
    // The world, with the sync hook and the physics system in place.
    static PhysicsWorld& World();

    static void ColliderEnabled(Collider& c);
    static void ColliderDisabled(Collider& c);
    static void ColliderDestroyed(Collider& c);
    // The description changed (shape, sizes, trigger).
    static void ColliderChanged(Collider& c);

    static void BodyEnabled(Rigidbody& b);
    static void BodyDisabled(Rigidbody& b);
    static void BodyDestroyed(Rigidbody& b);

    static void JointEnabled(HingeJoint& j);
    // Also for a rebuild: the world joint goes and is made again at the next step while enabled.
    static void JointDisabled(HingeJoint& j);
    static void JointDestroyed(HingeJoint& j);

    // The physics system's work for one fixed step of `dt` seconds.
    static void FixedStep(float dt);

    // Opaque world user values <-> components (null for a component destroyed since).
    static uint64_t UserOf(const Component& c);
    static Collider* ColliderOfUser(uint64_t user);
    static Rigidbody* BodyOfUser(uint64_t user);
    // The contact being delivered (null outside a contact hook).
    static const Collision* CurrentContact();
};

}  // namespace km
