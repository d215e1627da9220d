#pragma once
// Mesh: an editable mesh, kept as data (there is no drawing): vertex positions, triangles (three
// vertex indices each), one texture coordinate and one normal per vertex. Code builds and edits
// it; renderers and filters share it through MeshRef.
//
//   RecalculateNormals()  each vertex's normal becomes the normalised sum of the face normals
//                         (cross products, so weighted by area) of the triangles that use it;
//                         a vertex no triangle uses, or whose faces cancel out, gets (0, 0, 0).
//                         Triangles with an index out of range are skipped.
//   GetBounds()           the axis-aligned box around the vertices (zero at the origin when
//                         there are none), in the mesh's own space.
//   Clear()               drops every vertex, triangle, coordinate and normal.
// Every edit through these setters counts in Revision(), so a test can see that a mesh was
// written. Main thread only.

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace km {

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<glm::vec3>& GetVertices() const { return vertices_; }
    void SetVertices(std::vector<glm::vec3> v);
    const std::vector<uint32_t>& GetTriangles() const { return triangles_; }
    void SetTriangles(std::vector<uint32_t> t);
    const std::vector<glm::vec2>& GetUV() const { return uv_; }
    void SetUV(std::vector<glm::vec2> uv);
    const std::vector<glm::vec3>& GetNormals() const { return normals_; }
    void SetNormals(std::vector<glm::vec3> n);

    void RecalculateNormals();
    Bounds GetBounds() const;
    void Clear();

    int Revision() const { return revision_; }

private:
    std::string name_;
    std::vector<glm::vec3> vertices_;
    std::vector<uint32_t> triangles_;
    std::vector<glm::vec2> uv_;
    std::vector<glm::vec3> normals_;
    int revision_ = 0;
};

using MeshRef = std::shared_ptr<Mesh>;

}  // namespace km
