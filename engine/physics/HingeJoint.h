#pragma once
// HingeJoint: hinges the rigid body on its own object to `connectedBody` (none: to the world),
// so the body only turns about `axis` through `anchor` (both in the object's own axes, from its
// origin). With `useLimits` the turn stays between `minAngle` and `maxAngle` degrees, 0 being
// where the body stood when the joint was made.
//
// The world joint is made at the next physics step once the object's body (and the connected
// one) exist, as the two stand then; it is made again whenever either body is made again (an
// object switched off and on) and after `Rebuild`. Values set by a template or before the first
// step need no call; change them later in code and call `Rebuild`. Without a body on its object
// the joint does nothing. Main thread only.

#include <glm/glm.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace km {

class Rigidbody;
struct BridgeOps;

class HingeJoint : public Component {
public:
    glm::vec3 anchor{0.0f};
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    Handle<Rigidbody> connectedBody;
    bool useLimits = false;
    float minAngle = 0.0f;
    float maxAngle = 0.0f;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Makes the world joint again at the next step, from the values as they are then.
    void Rebuild();
    // Degrees turned about the axis since the joint was made; 0 while there is no joint.
    float GetAngle() const;
    JointId GetWorldId() const { return id_; }

private:
    friend class PhysicsBridge;
    friend struct BridgeOps;

    JointId id_;
    BodyId body_;  // the bodies the joint was made between
    BodyId other_;
    bool registered_ = false;
};

}  // namespace km
