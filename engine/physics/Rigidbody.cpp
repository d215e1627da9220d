/*
 * Each setter stores its value in desc_ and, while id_ is set, also passes it to the physics
 * world, so settings made without a body are not lost. Velocities are read back from the world
 * when there is a body, because the simulation changes them. Forces have no place in desc_ and are
 * dropped without a body. The component's enable, disable and destroy hooks hand over to
 * PhysicsBridge.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsBridge.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace km {
namespace {
PhysicsWorld& W() {
    return PhysicsWorld::Instance();
}
}  // namespace

void Rigidbody::OnEnable() {
    PhysicsBridge::BodyEnabled(*this);
}

void Rigidbody::OnDisable() {
    PhysicsBridge::BodyDisabled(*this);
}

void Rigidbody::OnDestroy() {
    PhysicsBridge::BodyDestroyed(*this);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negation so that NaN is refused too; infinity passes the first test and is
    // caught by the second.
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::Errorf("Rigidbody '{}': mass {} refused: it must be above 0", GetGameObject()->GetName(), mass);
        return;
    }
    desc_.mass = mass;
    if (id_) W().SetMass(id_, mass);
}

void Rigidbody::SetUseGravity(bool use) {
    desc_.useGravity = use;
    if (id_) W().SetUseGravity(id_, use);
}

void Rigidbody::SetKinematic(bool kinematic) {
    desc_.kinematic = kinematic;
    if (id_) W().SetKinematic(id_, kinematic);
}

glm::vec3 Rigidbody::GetVelocity() const {
    // While simulated, desc_.velocity is just the last value set here and may be out of date.
    return id_ ? W().Velocity(id_) : desc_.velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    desc_.velocity = velocity;
    if (id_) W().SetVelocity(id_, velocity);
}

glm::vec3 Rigidbody::GetAngularVelocity() const {
    return id_ ? W().AngularVelocity(id_) : desc_.angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    desc_.angularVelocity = velocity;
    if (id_) W().SetAngularVelocity(id_, velocity);
}

void Rigidbody::SetMaxAngularVelocity(float max) {
    // A limit of -3 is stored as 0, and so is NaN, because std::max keeps its first argument when
    // the comparison fails.
    desc_.maxAngularVelocity = std::max(0.0f, max);
    if (id_) W().SetMaxAngularVelocity(id_, desc_.maxAngularVelocity);
}

void Rigidbody::SetConstraints(uint32_t constraints) {
    // Unknown bits are dropped before storing, so GetConstraints can differ from the argument.
    desc_.constraints = constraints & kFreezeAll;
    if (id_) W().SetConstraints(id_, desc_.constraints);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (id_) W().AddForce(id_, force, mode);
}

void Rigidbody::AddRelativeForce(const glm::vec3& force, ForceMode mode) {
    if (!id_) return;
    W().Sync();  // the body's axes as its transform has them now
    W().AddRelativeForce(id_, force, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (id_) W().AddTorque(id_, torque, mode);
}

void Rigidbody::AddRelativeTorque(const glm::vec3& torque, ForceMode mode) {
    if (!id_) return;
    // Without this, a transform turned since the last sync would leave the torque acting about the
    // old axes.
    W().Sync();
    W().AddRelativeTorque(id_, torque, mode);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (id_) W().AddExplosionForce(id_, force, centre, radius, upwardsModifier, mode);
}

}  // namespace km
