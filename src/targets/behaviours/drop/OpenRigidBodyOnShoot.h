#pragma once
// corvane::OpenRigidBodyOnShoot: lets one rigid body fall at the first hit of any target. From its
// start until it is destroyed it hears "TARGET_BE_HIT"; the first one (isOpen) makes `_rigidbody`, when
// set, non-kinematic with gravity. Later hits change nothing. Main thread only.

#include "engine/events/ListenerHandle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace corvane {

class OpenRigidBodyOnShoot : public km::Component {
public:
    km::Handle<km::Rigidbody> _rigidbody;
    bool isOpen = false;

    void Start() override;
    void OnDestroy() override;
    void OnTargetBeHit();

private:
    km::Subscription hit_;
};

}  // namespace corvane
