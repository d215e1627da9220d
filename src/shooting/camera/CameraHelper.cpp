/*
 * Samples a flight path and probes straight down from each sample, so that a camera can be kept
 * above the highest ground found.
 */
#include "shooting/camera/CameraHelper.h"

#include <limits>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "frame/util/Bezier.h"

float CameraHelper::GetMaxHeight(float, const std::vector<glm::vec3>& pos) {
    if (pos.size() < 2) return 0.0f;
    float highest = -std::numeric_limits<float>::infinity();
    for (int k = 1; k <= kSamples; ++k) {
        const float t = static_cast<float>(k) / kSamples;
        // The blend runs backwards: t = 0.02 lies next to pos[1] and t = 1 is pos[0].
        const glm::vec3 point = pos.size() == 2 ? glm::mix(pos[1], pos[0], t)
                                                : Qel::Util::Bezier(pos[0], pos[1], pos[2]).GetPointAtTime(t);
        km::PhysicsHit hit;
        if (km::Physics::Raycast(point, glm::vec3(0.0f, -1.0f, 0.0f), hit) && hit.point.y > highest)
            highest = hit.point.y;
    }
    return highest;
}
