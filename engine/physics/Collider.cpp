/*
 * Passes the component's life cycle on to PhysicsBridge and guards changes to desc_, the
 * description the world collider is built from. Changes are stored first and reported with
 * ColliderChanged afterwards, so the bridge finds the new values.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/physics/CollisionShapes.h"
#include "engine/physics/PhysicsBridge.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace km {

void Collider::OnEnable() {
    PhysicsBridge::ColliderEnabled(*this);
}

void Collider::OnDisable() {
    PhysicsBridge::ColliderDisabled(*this);
}

void Collider::OnDestroy() {
    PhysicsBridge::ColliderDestroyed(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (desc_.trigger == trigger) return;
    desc_.trigger = trigger;
    PhysicsBridge::ColliderChanged(*this);
}

Rigidbody* Collider::GetAttachedRigidbody() const {
    if (!id_) return nullptr;
    PhysicsBridge::World().Sync();  // re-parenting and new bodies take effect at a sync
    // id_ is read again because the sync may have changed it since the first test.
    return id_ ? body_.Get() : nullptr;
}

bool Collider::Apply(const ColliderDesc& next) {
    // A mesh without triangles is a legal state, so it skips ValidateDesc, which would refuse a
    // null mesh, and is stored like any other change.
    bool meshless = next.shape == ColliderShape::Mesh && (!next.mesh || next.mesh->indices.empty());
    const char* why = nullptr;
    if (!meshless && !physics::ValidateDesc(next, why)) {
        Log::Errorf("Collider '{}': change refused: {}", GetGameObject() ? GetGameObject()->GetName() : "",
                    why);
        return false;
    }
    desc_ = next;
    PhysicsBridge::ColliderChanged(*this);
    return true;
}

}  // namespace km
