#pragma once
// The shot record: one ShootData per shot with its ordered ShootResult hits (nearest first; the
// last is where the projectile stops when it stops in a target).

#include <vector>

#include <glm/glm.hpp>

// One hit of a shot.
class ShootResult {
public:
    // Unit direction of the sweep segment that found the hit.
    glm::vec3 hitNormal{0.0f};
};

class ShootData {
public:
    std::vector<ShootResult> listResults;

    // The last hit; null when there is none.
    const ShootResult* getFinalHitTarget() const {
        return listResults.empty() ? nullptr : &listResults.back();
    }
};
