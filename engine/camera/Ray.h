#pragma once
// Ray: a half line from `origin` along the unit vector `direction` (world space).

#include <glm/glm.hpp>

namespace km {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace km
