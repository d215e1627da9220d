#pragma once
// CustomerImage: an interface image whose pointer hit test is the 2D polygon collider on its own
// object: a point of the rectangle counts only when it lies inside the polygon. Without a
// collider nothing counts.
//
// PolygonCollider2D: a polygon in its object's local x-y plane (points plus an offset), as the
// hit test of CustomerImage reads it.

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

class PolygonCollider2D : public km::Component {
public:
    std::vector<glm::vec2> points;
    glm::vec2 offset{0.0f};

    // Even-odd test of a point of the object's local x-y plane.
    bool OverlapLocalPoint(const glm::vec2& local) const;
};

class CustomerImage : public km::Image {
public:
    bool IsRaycastLocationValid(const glm::vec2& localPoint) const override;
};
