/*
 * Passes the joint's life cycle on to PhysicsBridge and reads its angle from the physics world.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/physics/PhysicsBridge.h"
#include "engine/physics/PhysicsWorld.h"

namespace km {

void HingeJoint::OnEnable() {
    PhysicsBridge::JointEnabled(*this);
}

void HingeJoint::OnDisable() {
    PhysicsBridge::JointDisabled(*this);
}

void HingeJoint::OnDestroy() {
    PhysicsBridge::JointDestroyed(*this);
}

// Makes the same bridge call as OnDisable; no new joint is built inside this call.
void HingeJoint::Rebuild() {
    PhysicsBridge::JointDisabled(*this);
}

float HingeJoint::GetAngle() const {
    return id_ ? PhysicsWorld::Instance().HingeAngle(id_) : 0.0f;
}

}  // namespace km
