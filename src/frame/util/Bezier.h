#pragma once
// A quadratic Bezier curve through three control points.

#include <glm/vec3.hpp>

namespace Qel::Util {

class Bezier {
public:
    Bezier(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2) : p0(p0), p1(p1), p2(p2) {}

    // The point at t, t clamped to 0..1: (1-t)^2 p0 + 2t(1-t) p1 + t^2 p2.
    glm::vec3 GetPointAtTime(float t) const;

    glm::vec3 p0;
    glm::vec3 p1;
    glm::vec3 p2;
};

}  // namespace Qel::Util
