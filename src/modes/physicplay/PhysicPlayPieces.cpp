/*
 * Small helpers that gather the pieces of a prop and switch bodies from held to simulated.
 * FreePiece also stops the body, while Release keeps its velocity and may start a leap.
 */
#include "modes/physicplay/PhysicPlayPieces.h"

#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "modes/physicplay/PhysicPlayParabolaCtrl.h"

namespace physicplay {

void CollectParts(km::GameObject* partsModel, std::vector<km::Handle<km::GameObject>>& parts) {
    // Cleared before the checks, so an early return leaves an empty list and not the previous
    // pieces.
    parts.clear();
    if (!partsModel || partsModel->GetTransform().GetChildCount() == 0) return;
    for (int i = 0; i < partsModel->GetTransform().GetChildCount(); ++i)
        parts.push_back(partsModel->GetTransform().GetChild(i)->GetGameObject()->GetHandle());
    partsModel->SetActive(false);
}

km::Rigidbody* FreePiece(km::GameObject* piece) {
    if (!piece) return nullptr;
    // Made convex before the body turns dynamic, as physics engines commonly do not simulate a
    // concave mesh on a moving body.
    if (auto* mesh = piece->GetComponent<km::MeshCollider>()) mesh->SetConvex(true);
    if (auto* col = piece->GetComponent<km::Collider>()) col->SetEnabled(true);
    auto* body = piece->GetComponent<km::Rigidbody>();
    if (!body) return nullptr;
    body->SetUseGravity(true);
    body->SetKinematic(false);
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    return body;
}

bool Release(km::Rigidbody* body) {
    if (!body) return false;
    // Read before the flag is cleared. A second call returns false but still tells the leaping
    // body to rise.
    const bool held = body->IsKinematic();
    body->SetKinematic(false);
    body->SetUseGravity(true);
    if (auto* col = body->GetGameObject()->GetComponent<km::Collider>()) col->SetEnabled(true);
    if (auto* leap = body->GetGameObject()->GetComponent<PhysicPlayParabolaCtrl>()) leap->OnOpenBezier();
    return held;
}

}  // namespace physicplay
