#pragma once
// IBaseField: what a field environment tells the targets' looks of its light: the sun's
// direction and colour and the colour of the shadows it casts.

#include <glm/glm.hpp>

class IBaseField {
public:
    virtual ~IBaseField() = default;
    virtual glm::vec3 sunDirection() const = 0;
    virtual glm::vec4 sunColor() const = 0;
    virtual glm::vec4 shadowColor() const = 0;
};
