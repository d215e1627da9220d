/*
 * Stops a body where it touches the ground. Awake() stores handles to the body and collider, and
 * the contact callback uses them to freeze the one and disable the other.
 */
#include "targets/behaviours/drop/CloseColliderOnGround.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Events.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

namespace corvane {

void CloseColliderOnGround::Awake() {
    if (km::Rigidbody* body = GetGameObject()->GetComponent<km::Rigidbody>())
        rigid = body->GetHandleAs<km::Rigidbody>();
    if (km::Collider* c = GetGameObject()->GetComponent<km::Collider>()) col = c->GetHandleAs<km::Collider>();
}

void CloseColliderOnGround::OnContactEnter(const km::ContactInfo& contact) {
    const km::GameObject* other = contact.otherObject.Get();
    if (!other || other->GetLayer() != km::Layers::NameToLayer("Ground")) return;
    // Each handle is tested separately, so an object with only a body or only a collider still
    // gets its half.
    if (km::Rigidbody* body = rigid.Get()) {
        body->SetUseGravity(false);
        body->SetKinematic(true);
    }
    if (km::Collider* c = col.Get()) c->SetEnabled(false);
}

}  // namespace corvane

KM_COMPONENT(corvane::CloseColliderOnGround, "CloseColliderOnGround");
