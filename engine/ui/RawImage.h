#pragma once
// RawImage: a graphic showing a texture by name, with the part of it shown as a uv rectangle.

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

namespace km {

class RawImage : public Graphic {
public:
    std::string texture;                       // texture name, "" for none
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height
};

}  // namespace km
