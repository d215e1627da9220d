/*
 * Breaks a shell into pieces on a hit, a death or a landing. Start() collects the pieces and their
 * poses, and Crushing() swaps the shell for the inner root and throws each piece that still
 * exists. Crushing() itself has no guard against repeats; mIsOnGround only keeps later contacts
 * from starting another break.
 */
#include "targets/behaviours/drop/DropDownController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Events.h"
#include "engine/scene/Layers.h"
#include "frame/sound/SoundController.h"

void DropDownController::Start() {
    km::GameObject* inner = partsInnerRoot.Get();
    // Without an inner root the piece list stays empty, and Crushing() then only handles the shell
    // and the sound.
    if (!inner) return;
    for (km::Transform* piece : corvane::DirectChildren(&inner->GetTransform())) {
        mOrigPositions[piece] = piece->GetLocalPosition();
        mOrigRotations[piece] = piece->GetLocalRotation();
        pieces_.push_back(piece->GetGameObject()->GetHandle());
    }
}

void DropDownController::Crushing() {
    if (km::AudioSource* s = dropDownSound.Get(); s && SoundController::IsSoundOn()) s->Play();
    // Set by hits and deaths too, so a target already broken by a shot does not break again when
    // it reaches the ground.
    mIsOnGround = true;
    if (km::GameObject* outer = partsOuterRoot.Get()) {
        if (hidePartOuterAndChild) {
            outer->SetActive(false);
        } else {
            if (km::Renderer* r = outer->GetComponent<km::Renderer>()) r->SetEnabled(false);
            if (km::Collider* c = outer->GetComponent<km::Collider>()) c->SetEnabled(false);
            if (km::Rigidbody* b = outer->GetComponent<km::Rigidbody>()) b->SetKinematic(true);
        }
    }
    km::GameObject* inner = partsInnerRoot.Get();
    if (inner) inner->SetActive(true);
    const km::Transform& frame = corvane::ModelTransform(targetObj, *GetGameObject());
    // Falls back to the up axis of this object when there is no inner root.
    const glm::vec3 axis = (inner ? inner : GetGameObject())->GetTransform().Up();
    for (const auto& h : pieces_) {
        km::GameObject* piece = h.Get();
        if (!piece) continue;
        if (km::Collider* c = piece->GetComponent<km::Collider>()) c->SetEnabled(true);
        km::Rigidbody* body = piece->GetComponent<km::Rigidbody>();
        if (!body) continue;
        body->SetUseGravity(true);
        body->SetKinematic(false);
        // Clearing old motion makes a repeated break throw the piece from rest instead of adding
        // to its earlier flight.
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        const float u1 = corvane::BurstRange(draw, 0.2f, 0.5f);
        const float u2 = corvane::BurstRange(draw, -0.5f, 0.5f);
        // With u1 0.3, u2 -0.4 and explosionForce 200 the force is 200 forward, 60 up and 80
        // against right. The torque below uses d unscaled, so explosionForce does not change the
        // spin. Pieces without a body were skipped before the draws and use up no random numbers.
        const glm::vec3 d = frame.Forward() + u1 * frame.Up() + u2 * frame.Right();
        body->AddForce(d * explosionForce);
        body->AddTorque(glm::cross(axis, d));
    }
}

void DropDownController::OnContactEnter(const km::ContactInfo& contact) {
    const km::GameObject* other = contact.otherObject.Get();
    if (mIsOnGround || !other || other->GetLayer() != km::Layers::NameToLayer("Ground")) return;
    Crushing();
}

KM_COMPONENT(DropDownController, "DropDownController",
             km::Field("partsOuterRoot", &DropDownController::partsOuterRoot),
             km::Field("partsInnerRoot", &DropDownController::partsInnerRoot),
             km::Field("explosionForce", &DropDownController::explosionForce),
             km::Field("dropDownSound", &DropDownController::dropDownSound),
             km::Field("displayTime", &DropDownController::displayTime),
             km::Field("hidePartOuterAndChild", &DropDownController::hidePartOuterAndChild));
