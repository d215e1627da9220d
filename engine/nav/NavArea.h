#pragma once
// NavArea: one authored navigation area, a flat walkable rectangle. It lies at its object's world
// height, centred on the object's world position, `size` wide along world x and z (the object's
// rotation and scale are not read). Areas are joined by off-mesh links (OffMeshLink.h); an agent
// whose destination lies on another area walks over the links between them (NavMeshAgent.h).
//
// An enabled area on an active object counts. A point belongs to the area whose rectangle holds
// its x and z (edges included) and whose height is nearest to the point's y; ties go to the
// area enabled first. Main thread only; the list of areas is reset with the scene (layer Scene).
//
// In documents: "size".

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace km {

class NavArea : public Component {
public:
    // Extent along world x and z.
    glm::vec2 size{10.0f, 10.0f};

    void OnEnable() override;
    void OnDisable() override;

    bool Holds(const glm::vec3& point) const;
    float Height() const;

    // The area that `point` belongs to, or null (no area holds it).
    static NavArea* At(const glm::vec3& point);
    // Whether any area counts (no area: agents walk in straight lines).
    static bool Any();
};

}  // namespace km
