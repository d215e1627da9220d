#include "engine/physics/Colliders.h"

#include "engine/core/Log.h"
#include "engine/core/ServiceRegistry.h"

namespace km {
namespace {

MeshCollider::MeshProvider& Provider() {
    static MeshCollider::MeshProvider provider = [] {
        ServiceRegistry::RegisterReset("physics.meshprovider", [] { Provider() = nullptr; });
        return MeshCollider::MeshProvider{};
    }();
    return provider;
}

}  // namespace

void BoxCollider::SetCenter(const glm::vec3& center) {
    ColliderDesc d = GetDesc();
    d.center = center;
    Apply(d);
}
void BoxCollider::SetSize(const glm::vec3& size) {
    ColliderDesc d = GetDesc();
    d.size = size;
    Apply(d);
}

void SphereCollider::SetCenter(const glm::vec3& center) {
    ColliderDesc d = GetDesc();
    d.center = center;
    Apply(d);
}
void SphereCollider::SetRadius(float radius) {
    ColliderDesc d = GetDesc();
    d.radius = radius;
    Apply(d);
}

void CapsuleCollider::SetCenter(const glm::vec3& center) {
    ColliderDesc d = GetDesc();
    d.center = center;
    Apply(d);
}
void CapsuleCollider::SetRadius(float radius) {
    ColliderDesc d = GetDesc();
    d.radius = radius;
    Apply(d);
}
void CapsuleCollider::SetHeight(float height) {
    ColliderDesc d = GetDesc();
    d.height = height;
    Apply(d);
}
void CapsuleCollider::SetDirection(int axis) {
    ColliderDesc d = GetDesc();
    d.direction = axis;
    Apply(d);
}

void MeshCollider::SetMeshProvider(MeshProvider provider) {
    Provider() = std::move(provider);
}

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
    ColliderDesc d = GetDesc();
    d.mesh = std::move(mesh);
    Apply(d);
}

bool MeshCollider::SetMeshName(std::string_view name) {
    meshName_ = name;
    std::shared_ptr<const CollisionMesh> mesh;
    if (auto& provider = Provider()) mesh = provider(name);
    if (!mesh) Log::Errorf("MeshCollider: no mesh named '{}'", name);
    SetMesh(std::move(mesh));
    return GetMesh() != nullptr;
}

void MeshCollider::SetConvex(bool convex) {
    ColliderDesc d = GetDesc();
    d.convex = convex;
    Apply(d);
}

bool MeshCollider::HasShape() const {
    return GetMesh() && !GetMesh()->indices.empty();
}

}  // namespace km
