/*
 * Replaces whole arrays at a time and derives normals and a box from them. The setters check
 * nothing against the other arrays, so lengths may disagree for a while, and RecalculateNormals
 * tests each index against the current vertex count. Changing vertices or triangles leaves the old
 * normals in place, so call RecalculateNormals after both are set.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace km {

void Mesh::SetVertices(std::vector<glm::vec3> v) {
    vertices_ = std::move(v);
    ++revision_;
}

void Mesh::SetTriangles(std::vector<uint32_t> t) {
    triangles_ = std::move(t);
    ++revision_;
}

void Mesh::SetUV(std::vector<glm::vec2> uv) {
    uv_ = std::move(uv);
    ++revision_;
}

void Mesh::SetNormals(std::vector<glm::vec3> n) {
    normals_ = std::move(n);
    ++revision_;
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> sum(vertices_.size(), glm::vec3(0.0f));
    const size_t n = vertices_.size();
    // An incomplete last triangle is left out: with 7 indices only i = 0 and i = 3 run.
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        if (a >= n || b >= n || c >= n) continue;
        const glm::vec3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        sum[a] += face;
        sum[b] += face;
        sum[c] += face;
    }
    for (glm::vec3& s : sum) {
        const float len = glm::length(s);
        s = len > 0.0f ? s / len : glm::vec3(0.0f);
    }
    normals_ = std::move(sum);
    ++revision_;
}

Bounds Mesh::GetBounds() const {
    Bounds b;
    if (vertices_.empty()) return b;
    // Starting from a real vertex keeps the origin out of the box: x values 2 and 6 give center 4
    // and size 4.
    glm::vec3 lo = vertices_[0], hi = vertices_[0];
    for (const glm::vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    b.center = (lo + hi) * 0.5f;
    b.size = hi - lo;
    return b;
}

void Mesh::Clear() {
    vertices_.clear();
    triangles_.clear();
    uv_.clear();
    normals_.clear();
    ++revision_;
}

}  // namespace km
