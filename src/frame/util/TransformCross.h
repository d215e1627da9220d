#pragma once
// A placement: position, rotation as Euler angles in degrees, and scale.

#include <glm/vec3.hpp>

struct TransformCross {
    TransformCross() = default;
    TransformCross(const glm::vec3& position, const glm::vec3& rotation, const glm::vec3& scale)
        : position(position), rotation(rotation), scale(scale) {}

    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{0.0f};
};
