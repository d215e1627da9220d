/*
 * Adds a physics component to a live object, sets it up and returns it, or null when AddComponent
 * gives none.
 */
#include "engine/content/RunTimeBodies.h"

#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace km {

Rigidbody* AddRigidbody(GameObject& obj, const glm::vec3& velocity) {
    auto* body = obj.AddComponent<Rigidbody>();
    if (body) body->SetVelocity(velocity);
    return body;
}

MeshCollider* AddConvexMeshCollider(GameObject& obj) {
    auto* collider = obj.AddComponent<MeshCollider>();
    if (!collider) return nullptr;
    collider->SetConvex(true);
    // The pointer is tested before GetMeshName is called; an empty name skips the set.
    if (const Renderer* r = obj.GetComponent<Renderer>(); r && !r->GetMeshName().empty())
        collider->SetMeshName(r->GetMeshName());
    return collider;
}

}  // namespace km
