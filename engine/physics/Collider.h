#pragma once
// Collider: the base of the collider components (BoxCollider, SphereCollider, CapsuleCollider,
// MeshCollider in engine/physics/Colliders.h). A collider is a shape in its object's local space,
// placed in the physics world from its object's transform.
//
// - Placement: position and rotation are the object's world ones; the centre and the sizes are
//   multiplied by the object's world (lossy) scale. Transform changes are pushed into the world
//   before every query and step, so a query sees the collider where its transform is at the call.
// - Layer and tag are the object's. The collider takes part in the world only while it is active
//   and enabled (switching the component off or deactivating the object switches it off).
// - Body: a collider belongs to the nearest Rigidbody on its own object or among its ancestors
//   and moves with it; without one it is static. Re-parenting or adding and removing bodies
//   re-attaches it at the next query or step.
// - Its world collider is made at the first enable and removed when the component is destroyed.

#include <glm/glm.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace km {

class Rigidbody;
struct BridgeOps;

class Collider : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // A trigger reports overlaps (OnTrigger*) and pushes nothing; queries see it only while
    // Physics::QueriesHitTriggers() is on.
    bool IsTrigger() const { return desc_.trigger; }
    void SetTrigger(bool trigger);

    // The body this collider moves with (null when static), as of now: pending re-parenting and
    // body changes are pushed first.
    Rigidbody* GetAttachedRigidbody() const;

    // Engine side: the world collider (null before the first enable or for a mesh collider
    // without a mesh) and the description it is built from (layer and tag filled in from the
    // object when it is pushed).
    ColliderId GetWorldId() const { return id_; }
    const ColliderDesc& GetDesc() const { return desc_; }

protected:
    explicit Collider(ColliderShape shape) { desc_.shape = shape; }
    // Takes a changed description (shape, sizes, mesh) and pushes it into the world, building
    // or removing the world collider when it gains or loses its shape. A description the world
    // would refuse (negative or non-finite sizes, bad mesh indices) logs one line and changes
    // nothing: false.
    bool Apply(const ColliderDesc& next);
    // Changes a copy of the description and applies it (see Apply).
    template <class F>
    bool Edit(F&& change) {
        ColliderDesc d = GetDesc();
        change(d);
        return Apply(d);
    }
    // False while the shape cannot be built (a mesh collider without triangles).
    virtual bool HasShape() const { return true; }

private:
    friend class PhysicsBridge;
    friend struct BridgeOps;

    ColliderDesc desc_;
    ColliderId id_;
    Handle<Rigidbody> body_;  // the body it is attached to in the world
    glm::vec3 pushedScale_{1.0f};
    bool registered_ = false;
};

}  // namespace km
