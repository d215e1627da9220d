#pragma once
// Sprite: a named image region (headless: its name, the texture it comes from, its size in
// pixels and its pivot). Shared as std::shared_ptr<const Sprite> by sprite renderers and UI
// images.

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace km {

struct Sprite {
    std::string name;
    std::string texture;
    glm::vec2 size{0.0f};
    glm::vec2 pivot{0.5f};
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace km
