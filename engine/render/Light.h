#pragma once
// Light: a light source (headless: state only). Directional lights shine along the object's
// forward axis.

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace km {

enum class LightType { Directional = 0, Point, Spot };
enum class LightShadows { None = 0, Hard, Soft };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    int cullingMask = -1;
};

}  // namespace km
