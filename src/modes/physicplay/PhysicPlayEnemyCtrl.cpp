/*
 * Keeps an enemy figure frozen until a shot or a hard enough contact knocks it over. Start freezes
 * the body; death and the contact handler both end in OnCrashDeath, which hands the body to the
 * physics and starts the animation. A shot also releases the props, a contact does not.
 */
#include "modes/physicplay/PhysicPlayEnemyCtrl.h"

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "modes/physicplay/PhysicPlayEvents.h"

// The fields are filled after the component is made (a template's fields, a test's set-up), so
// the hold happens before the first frame rather than at creation.
void PhysicPlayEnemyCtrl::Start() {
    Hold();
}

// Runs once. OnCrashDeath calls it too, so a fall that comes before Start still finds the
// animator, and the later Start does not freeze the fallen body again.
void PhysicPlayEnemyCtrl::Hold() {
    if (held_) return;
    held_ = true;
    if (km::Rigidbody* b = mainRigi.Get()) {
        b->SetKinematic(true);
        b->SetUseGravity(false);
    }
    if (km::Collider* c = mainCol.Get()) c->SetEnabled(false);
    if (const km::GameObject* m = model.Get())
        if (km::Animator* a = m->GetComponent<km::Animator>()) anim = a->GetHandleAs<km::Animator>();
}

void PhysicPlayEnemyCtrl::OnCrashDeath() {
    Hold();
    if (km::Rigidbody* b = mainRigi.Get()) {
        b->SetKinematic(false);
        b->SetUseGravity(true);
    }
    if (km::Collider* c = mainCol.Get()) c->SetEnabled(true);
    if (km::Animator* a = anim.Get()) a->SetTrigger("Death");
    // A repeated fall, such as a shot after a contact, sets the trigger again but is traced once.
    if (!fallen_) physicplay::TracePhysics("fall", targetObj);
    fallen_ = true;
}

float PhysicPlayEnemyCtrl::death(ShootResult* /*sr*/, ShootData* /*data*/) {
    OnCrashDeath();
    // A list without ids releases every prop.
    physicplay::BroadcastOpen({});
    return displayTime;
}

// The flag is set before the speed is known, so a slow first contact, or one with no rigid body,
// uses up the handler and a faster one later is ignored.
void PhysicPlayEnemyCollusionHandler::OnContactEnter(const km::ContactInfo& info) {
    if (mCollision) return;
    mCollision = true;
    PhysicPlayEnemyCtrl* e = enemy.Get();
    const auto* col = dynamic_cast<const km::Collider*>(info.otherCollider.Get());
    const km::Rigidbody* other = col ? col->GetAttachedRigidbody() : nullptr;
    if (e && other && glm::length(other->GetVelocity()) > 0.3f) e->OnCrashDeath();
}

KM_COMPONENT(PhysicPlayEnemyCtrl, "PhysicPlayEnemyCtrl",
             km::Field("displayTime", &PhysicPlayEnemyCtrl::displayTime),
             km::Field("explosionForce", &PhysicPlayEnemyCtrl::explosionForce),
             km::Field("model", &PhysicPlayEnemyCtrl::model),
             km::Field("mainRigi", &PhysicPlayEnemyCtrl::mainRigi),
             km::Field("mainCol", &PhysicPlayEnemyCtrl::mainCol));
KM_COMPONENT(PhysicPlayEnemyCollusionHandler, "PhysicPlayEnemyCollusionHandler",
             km::Field("enemy", &PhysicPlayEnemyCollusionHandler::enemy));
