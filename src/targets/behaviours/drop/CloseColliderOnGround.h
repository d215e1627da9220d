#pragma once
// corvane::CloseColliderOnGround: added by a projectile to its rigid body's object. When it is
// made it takes the rigid body and the collider of its object; a contact with an object on the
// layer "Ground" then freezes the body (no gravity, kinematic) and switches the collider off, so
// a bouncing projectile stops where it lands.

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace corvane {

class CloseColliderOnGround : public km::Component {
public:
    km::Handle<km::Rigidbody> rigid;
    km::Handle<km::Collider> col;

    void Awake() override;
    void OnContactEnter(const km::ContactInfo& contact) override;
};

}  // namespace corvane
