#include "shooting/wind/WindManager.h"

#include "engine/scene/Transform.h"

glm::vec3 WindManager::WindWithRotation(const km::Transform* trans) const {
    const glm::vec3 wind = realWindWithBuff();
    return trans ? trans->TransformDirection(wind) : wind;
}
