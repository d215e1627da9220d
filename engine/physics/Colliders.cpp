/*
 * Shape setters edit a copy of the description and hand it to Collider::Apply, so a refused value
 * leaves the collider as it was. Mesh colliders can also find their mesh by name, through one
 * provider shared by them all.
 */
#include "engine/physics/Colliders.h"

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"

namespace km {
namespace {

MeshCollider::MeshProvider& Provider() {
    static Resettable<MeshCollider::MeshProvider> provider("km.physics.meshprovider", ResetLayer::Systems);
    return *provider;
}

}  // namespace

void BoxCollider::SetCenter(const glm::vec3& center) {
    Edit([&](ColliderDesc& d) { d.center = center; });
}
void BoxCollider::SetSize(const glm::vec3& size) {
    Edit([&](ColliderDesc& d) { d.size = size; });
}

void SphereCollider::SetCenter(const glm::vec3& center) {
    Edit([&](ColliderDesc& d) { d.center = center; });
}
void SphereCollider::SetRadius(float radius) {
    Edit([&](ColliderDesc& d) { d.radius = radius; });
}

void CapsuleCollider::SetCenter(const glm::vec3& center) {
    Edit([&](ColliderDesc& d) { d.center = center; });
}
void CapsuleCollider::SetRadius(float radius) {
    Edit([&](ColliderDesc& d) { d.radius = radius; });
}
void CapsuleCollider::SetHeight(float height) {
    Edit([&](ColliderDesc& d) { d.height = height; });
}
// An axis outside 0..2 is refused by ValidateDesc inside Apply, and the old direction stays.
void CapsuleCollider::SetDirection(int axis) {
    Edit([&](ColliderDesc& d) { d.direction = axis; });
}

void MeshCollider::SetMeshProvider(MeshProvider provider) {
    Provider() = std::move(provider);
}

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
    ColliderDesc d = GetDesc();
    d.mesh = std::move(mesh);
    Apply(d);
}

// The name is stored before the lookup, so GetMeshName returns it even when no mesh was found. A
// failed lookup passes null to SetMesh, which drops the previous mesh.
bool MeshCollider::SetMeshName(std::string_view name) {
    meshName_ = name;
    std::shared_ptr<const CollisionMesh> mesh;
    if (auto& provider = Provider()) mesh = provider(name);
    if (!mesh) Log::Errorf("MeshCollider: no mesh named '{}'", name);
    SetMesh(std::move(mesh));
    return GetMesh() != nullptr;
}

void MeshCollider::SetConvex(bool convex) {
    Edit([&](ColliderDesc& d) { d.convex = convex; });
}

// The indices decide for convex colliders too, although BuildShape makes a hull from the vertices
// alone: vertices without indices count as no shape.
bool MeshCollider::HasShape() const {
    return GetMesh() && !GetMesh()->indices.empty();
}

}  // namespace km
