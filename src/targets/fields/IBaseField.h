#pragma once
// IBaseField: the field plugin as the battle sees it: how the field reacts to the round's wind,
// and what it tells the targets' looks of its light (the sun's direction and colour, and the
// colour of the shadows it casts).

#include <glm/glm.hpp>

class IBaseField {
public:
    virtual ~IBaseField() = default;
    virtual void windTakeEffect(const glm::vec3& wind) = 0;
    virtual glm::vec3 sunDirection() const = 0;
    virtual glm::vec4 shadowColor() const = 0;
    virtual glm::vec4 sunColor() const = 0;
};
