#pragma once
// WindManager: the round's wind, a small vector in the shooter's own frame (x right, y up), and
// the share of it the player resists. The shooter bends its second aim ray by the resisted wind
// turned into world space. So far the force is set by whoever draws the round's wind; the draw
// itself comes with the wind's HUD. A plain-object singleton; main thread only.

#include <glm/glm.hpp>

#include "frame/core/Singleton.h"

namespace km {
class Transform;
}

class WindManager : public Singleton<WindManager> {
public:
    // The round's wind force in the shooter's frame.
    glm::vec3 m_activatedWindForce{0.0f};
    // Share of the wind removed: 0 none, 1 all.
    float windResistance = 0.0f;

    glm::vec3 realWind() const { return m_activatedWindForce; }
    // force - force x windResistance.
    glm::vec3 realWindWithBuff() const {
        return m_activatedWindForce - m_activatedWindForce * windResistance;
    }
    // realWindWithBuff turned from the transform's local frame into world space; the vector as it
    // is without a transform.
    glm::vec3 WindWithRotation(const km::Transform* trans) const;

private:
    friend class Singleton<WindManager>;
    WindManager() = default;
};
