#pragma once
// MeshAsset: a named mesh; vertices and triangles are present where a mesh collider needs them.
// Document: {"type": "mesh", "vertices": [[x, y, z], ...], "triangles": [0, 1, 2, ...]}
// (triangles: three vertex indices each, every index in range).

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "engine/res/Asset.h"

namespace km {

class MeshAsset : public Asset {
public:
    explicit MeshAsset(std::string name) : Asset(std::move(name)) {}
    std::string_view Kind() const override { return "mesh"; }

    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> triangles;
};

}  // namespace km
