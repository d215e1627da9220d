#pragma once
// Renderer: the base of components that would draw something (headless: state only). It holds a
// material list, a mesh name, world bounds, its baked light map and the component's enabled flag
// as its "shown" state.
//
// Shared and own materials: the shared materials are the assets as given (changing one changes
// every renderer that uses it). GetMaterial() / GetMaterials() first replace each shared slot by
// a private copy named "<name> (Instance)", once, and return the copies; setting shared
// materials again drops the copies. MeshRenderer, SkinnedMeshRenderer, SpriteRenderer and
// TrailRenderer derive from it, so GetComponent<Renderer>() finds any of them.

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace km {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};
    glm::vec3 Min() const { return center - size * 0.5f; }
    glm::vec3 Max() const { return center + size * 0.5f; }
    // Grows to contain the point / the other box.
    void Encapsulate(const glm::vec3& p);
    void Encapsulate(const Bounds& b);
};

class Renderer : public Component {
public:
    // First shared material (null when none).
    const MaterialRef& GetSharedMaterial() const;
    void SetSharedMaterial(MaterialRef m);
    const std::vector<MaterialRef>& GetSharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialRef> list);
    // The renderer's own copy of its first material (made on first use); null without materials.
    Material* GetMaterial();
    // Own copies of all materials.
    const std::vector<MaterialRef>& GetMaterials();
    // Sets own materials as they are (no copy is made).
    void SetMaterial(MaterialRef m);
    size_t GetMaterialCount() const { return materials_.size(); }

    const std::string& GetMeshName() const { return meshName_; }
    void SetMeshName(std::string name) { meshName_ = std::move(name); }
    // World-space bounding box, as set by whoever places the mesh.
    const Bounds& GetBounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }

    // The baked light map the renderer uses: an index into RenderSettings' light-map list (-1:
    // none) and the part of it, as scale (x, y) and offset (z, w) of the mesh's light-map UVs.
    int GetLightmapIndex() const { return lightmapIndex_; }
    void SetLightmapIndex(int index) { lightmapIndex_ = index; }
    const glm::vec4& GetLightmapScaleOffset() const { return lightmapScaleOffset_; }
    void SetLightmapScaleOffset(const glm::vec4& scaleOffset) { lightmapScaleOffset_ = scaleOffset; }

private:
    void MakeOwn(size_t i);

    std::vector<MaterialRef> materials_;
    std::vector<bool> own_;
    std::string meshName_;
    Bounds bounds_;
    int lightmapIndex_ = -1;
    glm::vec4 lightmapScaleOffset_{1.0f, 1.0f, 0.0f, 0.0f};
};

class MeshRenderer : public Renderer {};

class Mesh;

// SkinnedMeshRenderer: draws `sharedMesh` deformed by its bones. Headless there are no bones, so
// its current pose is the shared mesh as it stands. BakeMesh writes that pose into `mesh` (its
// vertices, triangles, texture coordinates and normals, replacing what the mesh held; the mesh
// keeps its name); without a shared mesh the mesh is cleared. Defined in SkinnedMeshBake.cpp.
class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    void BakeMesh(Mesh& mesh) const;
};

}  // namespace km
