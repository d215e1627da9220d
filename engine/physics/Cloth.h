#pragma once
// Cloth: a cloth body, headless and state only. It holds what the game sets of a piece of cloth
// (a flag in the wind): the acceleration the surroundings add to every particle of it. There is
// no cloth simulation: the cloth never moves and never touches its object's transform.
//
// In documents: "externalAcceleration". Main thread only.

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace km {

class Cloth : public Component {
public:
    // Acceleration added to the cloth from outside (wind), in units a second squared.
    glm::vec3 externalAcceleration{0.0f};
};

}  // namespace km
