/*
 * Waits for one broadcast hit and then hands a body over to physics. Start subscribes,
 * OnTargetBeHit acts once behind the isOpen flag, and OnDestroy cancels the subscription.
 */
#include "targets/behaviours/drop/OpenRigidBodyOnShoot.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/events/Messenger.h"
#include "shooting/record/ShootData.h"

class TargetObject;

namespace corvane {

void OpenRigidBodyOnShoot::Start() {
    const km::Handle<OpenRigidBodyOnShoot> self = GetHandleAs<OpenRigidBodyOnShoot>();
    hit_ = km::Subscription(km::Messenger::AddListener<TargetObject*, const ShootResult*>(
        "TARGET_BE_HIT", [self](TargetObject*, const ShootResult*) {
            if (OpenRigidBodyOnShoot* c = self.Get()) c->OnTargetBeHit();
        }));
}

void OpenRigidBodyOnShoot::OnDestroy() {
    hit_.Cancel();
}

void OpenRigidBodyOnShoot::OnTargetBeHit() {
    if (isOpen) return;
    // Set before the body is looked up, so a first hit with no body assigned still uses up the
    // single release.
    isOpen = true;
    if (km::Rigidbody* body = _rigidbody.Get()) {
        body->SetKinematic(false);
        body->SetUseGravity(true);
    }
}

}  // namespace corvane

KM_COMPONENT(corvane::OpenRigidBodyOnShoot, "OpenRigidBodyOnShoot",
             km::Field("_rigidbody", &corvane::OpenRigidBodyOnShoot::_rigidbody));
