#pragma once
// Cubemap: a texture of six square faces (headless: no pixels). A camera's RenderToCubemap
// records here which faces it rendered, in face order, and from which world position, so callers
// can see a render happened. Main thread only.

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace km {

enum class CubemapFace { PositiveX = 0, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };

class Cubemap {
public:
    explicit Cubemap(int size = 128) : size_(size) {}

    int Size() const { return size_; }
    std::string name;

    // The faces of the last render, and where the rendering camera stood.
    const std::vector<CubemapFace>& RenderedFaces() const { return faces_; }
    const glm::vec3& RenderedFrom() const { return from_; }
    // Renders so far.
    int RenderCount() const { return renders_; }
    // Called by the rendering camera.
    void RecordRender(std::vector<CubemapFace> faces, const glm::vec3& from) {
        faces_ = std::move(faces);
        from_ = from;
        ++renders_;
    }

private:
    int size_;
    std::vector<CubemapFace> faces_;
    glm::vec3 from_{0.0f};
    int renders_ = 0;
};

using CubemapRef = std::shared_ptr<Cubemap>;

}  // namespace km
