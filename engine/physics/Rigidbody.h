#pragma once
// Rigidbody: makes its object (and the colliders on it and below it that have no nearer body) a
// simulated body. Its centre of mass is the object's origin.
//
// - Dynamic (not kinematic): gravity and forces move it; after every step its pose is written
//   back to the object's transform. Setting the transform from outside teleports it (velocities
//   are kept).
// - Kinematic: moved only by its transform; it pushes dynamic bodies and gets no forces.
// - The body exists while the component is active and enabled; properties set before (or while
//   it is switched off) are kept and applied when it appears. Velocities are kept across a switch.
// - Forces (see engine/physics/PhysicsTypes.h for the modes and engine/physics/PhysicsWorld.h
//   for the explosion falloff) act on the next step; on a body that is switched off they are lost.

#include <glm/glm.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace km {

struct BridgeOps;

class Rigidbody : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    float GetMass() const { return desc_.mass; }
    void SetMass(float mass);  // above 0, else one log line and unchanged
    bool GetUseGravity() const { return desc_.useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return desc_.kinematic; }
    void SetKinematic(bool kinematic);
    glm::vec3 GetVelocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 GetAngularVelocity() const;  // radians per second
    void SetAngularVelocity(const glm::vec3& velocity);
    float GetMaxAngularVelocity() const { return desc_.maxAngularVelocity; }
    void SetMaxAngularVelocity(float max);
    uint32_t GetConstraints() const { return desc_.constraints; }  // BodyConstraints bits
    void SetConstraints(uint32_t constraints);                     // kFreezeNone releases all

    // World axes / the body's own axes.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    BodyId GetWorldId() const { return id_; }

private:
    friend class PhysicsBridge;
    friend struct BridgeOps;

    BodyDesc desc_;
    BodyId id_;
    glm::vec3 stepStartVelocity_{0.0f};  // as the current physics step began
    glm::vec3 writtenPosition_{0.0f};    // pose last pushed or written back
    glm::quat writtenRotation_ = glm::identity<glm::quat>();
    int depth_ = 0;  // hierarchy depth: parents are written back before their children
    bool registered_ = false;
};

}  // namespace km
