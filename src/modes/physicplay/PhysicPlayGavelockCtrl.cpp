/*
 * Swings a rigidbody when its target is shot and tweens it back to zero rotation once the swing
 * dies down. Start finds the hit effect, hit pushes the body, and Update watches the body's speed
 * and starts the tween that TurnBack builds. Two pieces of state tie them together: isRotate makes
 * hit ignore shots, and a running turnBack_ makes Update wait. A second component, which receives
 * the contacts, reads hitForce through its handle to the controller.
 */
#include "modes/physicplay/PhysicPlayGavelockCtrl.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "frame/uifx/DelayDisable.h"
#include "modes/physicplay/PhysicPlayEvents.h"

void PhysicPlayGavelockCtrl::Start() {
    if (const km::GameObject* e = hitEffect.Get())
        if (DelayDisable* d = e->GetComponentInChildren<DelayDisable>(true))
            mHitEffect = d->GetHandleAs<DelayDisable>();
}

void PhysicPlayGavelockCtrl::OnDestroy() {
    // The tween holds the part's handle and not this component, so without the kill it could go on
    // turning a part that outlives the controller.
    km::Tweens::Kill(turnBack_);
}

// Over kTurnBackSeconds the part's local rotation goes back to (0, 0, 0); a hinged part turns about
// its hinge (the anchor stays where it is), so the joint has nothing to pull back. It ends at rest.
km::TweenHandle PhysicPlayGavelockCtrl::TurnBack(km::Rigidbody& body) {
    km::Transform& t = body.GetGameObject()->GetTransform();
    const glm::quat from = t.GetLocalRotation();
    const km::HingeJoint* joint = hinge.Get();
    const glm::vec3 anchor = joint ? joint->anchor : glm::vec3(0.0f);
    // The hinge point, kept fixed for the whole turn. With position (0, 0, 0), anchor (1, 0, 0)
    // and a start rotation of 90 degrees about y, the pivot is (0, 0, -1) and the part ends at
    // (-1, 0, -1), where its anchor still meets the pivot.
    const glm::vec3 pivot = t.GetLocalPosition() + from * anchor;  // in the parent's axes
    const bool hinged = joint != nullptr;
    const km::Handle<km::Rigidbody> part = body.GetHandleAs<km::Rigidbody>();
    return km::Tweens::Value(0.0f, 1.0f, kTurnBackSeconds, [part, from, anchor, pivot, hinged](float k) {
        // The part may be destroyed during the two seconds, so each step looks it up again.
        km::Rigidbody* b = part.Get();
        if (!b) return;
        km::Transform& tr = b->GetGameObject()->GetTransform();
        const glm::quat q = glm::slerp(from, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), k);
        tr.SetLocalRotation(q);
        if (hinged) tr.SetLocalPosition(pivot - q * anchor);
        // Clearing both speeds at each step keeps physics from adding motion of its own and leaves
        // nothing for Update to read as a swing afterwards.
        b->SetVelocity(glm::vec3(0.0f));
        b->SetAngularVelocity(glm::vec3(0.0f));
    });
}

void PhysicPlayGavelockCtrl::Update() {
    km::Rigidbody* body = modelRigi.Get();
    if (!body) return;
    // The turn back moves the part itself; the hinge's pull while it does is no swing.
    if (turnBack_.IsRunning()) return;
    const float s = glm::length(body->GetVelocity());
    // Two thresholds keep the state from flickering: 0.8 on the way up from rest is ignored, while
    // 0.8 after a peak of 1.4 still counts as swinging until the speed falls to 0.5.
    if (s > 1.0f)
        isRotate = true;
    else if (!isRotate)
        return;
    if (isRotate && s <= 0.5f) {
        body->SetVelocity(glm::vec3(0.0f));
        isRotate = false;
        km::Tweens::Kill(turnBack_);
        turnBack_ = TurnBack(*body);
        if (km::AudioSource* a = turnAroundSound.Get()) a->Play();
    }
}

float PhysicPlayGavelockCtrl::hit(ShootResult* /*sr*/, ShootData* /*data*/, int /*life*/) {
    // isRotate is set by Update and not here, so a second hit that comes before the speed passes 1
    // pushes again.
    if (isRotate) return displayTime;
    if (km::AudioSource* a = shootSound.Get()) a->Play();
    if (DelayDisable* d = mHitEffect.Get()) d->PlayEff(glm::vec3(0.0f), nullptr, true);
    // The broadcast can end up destroying this component, so the handle is taken before it and
    // tested after it; no member may be touched once it is empty.
    const km::Handle<PhysicPlayGavelockCtrl> self = GetHandleAs<PhysicPlayGavelockCtrl>();
    physicplay::BroadcastOpen(physicplay::OwnList(targetObj));
    if (!self.Get()) return 0.0f;
    km::Tweens::Kill(turnBack_);  // a push while it turns back takes over from the turn
    if (km::Rigidbody* body = modelRigi.Get())
        body->AddForce(glm::vec3(0, 0, 1) * turnForce, km::ForceMode::Force);
    return displayTime;
}

void PhysicPlayGavelockCollusionHandler::OnContactEnter(const km::ContactInfo& info) {
    if (!gavelockCtrl.Get()) return;
    const km::GameObject* other = info.otherObject.Get();
    if (!other || other->GetLayer() != km::Layers::NameToLayer("Target")) return;
    // The cast gives null for a missing collider as well as for another type, and both end without
    // a push.
    const auto* col = dynamic_cast<const km::Collider*>(info.otherCollider.Get());
    km::Rigidbody* body = col ? col->GetAttachedRigidbody() : nullptr;
    if (body) body->AddForce(-info.normal * gavelockCtrl->hitForce, km::ForceMode::Impulse);
}

KM_COMPONENT(PhysicPlayGavelockCtrl, "PhysicPlayGavelockCtrl",
             km::Field("displayTime", &PhysicPlayGavelockCtrl::displayTime),
             km::Field("hitEffect", &PhysicPlayGavelockCtrl::hitEffect),
             km::Field("turnAroundSound", &PhysicPlayGavelockCtrl::turnAroundSound),
             km::Field("shootSound", &PhysicPlayGavelockCtrl::shootSound),
             km::Field("modelRigi", &PhysicPlayGavelockCtrl::modelRigi),
             km::Field("hinge", &PhysicPlayGavelockCtrl::hinge),
             km::Field("turnForce", &PhysicPlayGavelockCtrl::turnForce),
             km::Field("hitForce", &PhysicPlayGavelockCtrl::hitForce));
KM_COMPONENT(PhysicPlayGavelockCollusionHandler, "PhysicPlayGavelockCollusionHandler",
             km::Field("gavelockCtrl", &PhysicPlayGavelockCollusionHandler::gavelockCtrl));
