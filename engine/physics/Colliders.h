#pragma once
// The collider shapes (see engine/physics/Collider.h for what every collider shares). Sizes are
// in the object's local space and multiply by its world scale:
//   BoxCollider      centre, size (full edge lengths per axis)
//   SphereCollider   centre, radius (times the largest scale axis)
//   CapsuleCollider  centre, radius, height (caps included), direction 0 x / 1 y / 2 z
//   MeshCollider     a triangle mesh, convex (its hull) or not; a non-convex mesh collides only
//                    with convex shapes. The mesh comes by name from the mesh provider (set by
//                    the resource store) or is given directly.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/physics/Collider.h"

namespace km {

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    const glm::vec3& GetCenter() const { return GetDesc().center; }
    void SetCenter(const glm::vec3& center);
    const glm::vec3& GetSize() const { return GetDesc().size; }
    void SetSize(const glm::vec3& size);
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    const glm::vec3& GetCenter() const { return GetDesc().center; }
    void SetCenter(const glm::vec3& center);
    float GetRadius() const { return GetDesc().radius; }
    void SetRadius(float radius);
};

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    const glm::vec3& GetCenter() const { return GetDesc().center; }
    void SetCenter(const glm::vec3& center);
    float GetRadius() const { return GetDesc().radius; }
    void SetRadius(float radius);
    float GetHeight() const { return GetDesc().height; }
    void SetHeight(float height);
    int GetDirection() const { return GetDesc().direction; }
    void SetDirection(int axis);  // 0 x, 1 y, 2 z
};

class MeshCollider : public Collider {
public:
    // Finds a mesh by name; null when there is none.
    using MeshProvider = std::function<std::shared_ptr<const CollisionMesh>(std::string_view name)>;
    static void SetMeshProvider(MeshProvider provider);

    MeshCollider() : Collider(ColliderShape::Mesh) {}
    const std::shared_ptr<const CollisionMesh>& GetMesh() const { return GetDesc().mesh; }
    void SetMesh(std::shared_ptr<const CollisionMesh> mesh);
    // Takes the mesh from the provider; an unknown name (or no provider) logs one line and
    // leaves the collider without a mesh. False then.
    bool SetMeshName(std::string_view name);
    const std::string& GetMeshName() const { return meshName_; }
    bool IsConvex() const { return GetDesc().convex; }
    void SetConvex(bool convex);

protected:
    bool HasShape() const override;

private:
    std::string meshName_;
};

}  // namespace km
