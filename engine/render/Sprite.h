#pragma once
// Sprite: a named image region without pixels: the texture it comes from, its size in pixels, its
// pivot and, when known, its alpha channel (for hit tests against an alpha threshold). UI images
// and sprite renderers share loaded sprites read-only (`SpriteRef`).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace km {

struct Sprite {
    std::string name;
    std::string texture;   // texture name, "" when unknown
    glm::vec2 size{0.0f};  // pixels (the texture rectangle)
    glm::vec2 pivot{0.5f};
    // Alpha per pixel, row by row from the bottom row up, alphaWidth * alphaHeight values (0..255);
    // empty means fully opaque.
    std::vector<uint8_t> alpha;
    int alphaWidth = 0;
    int alphaHeight = 0;

    // Alpha at a point given as fractions of the sprite (0..1 across, 0..1 up), in [0, 1].
    float AlphaAt(const glm::vec2& uv) const;

    static std::shared_ptr<const Sprite> Make(std::string name, glm::vec2 size) {
        auto s = std::make_shared<Sprite>();
        s->name = std::move(name);
        s->size = size;
        return s;
    }
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace km
