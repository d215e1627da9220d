#include "tools/CameraMoveController.h"

#include <cmath>

#include <glm/glm.hpp>

float CameraMoveController::GetAspectFromFov(float destFov) {
    if (destFov == 0.0f) return 1.0f;
    return 9.326154f / (20.0f * std::tan(glm::radians(destFov / 2.0f)));
}
