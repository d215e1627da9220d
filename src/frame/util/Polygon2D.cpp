/*
 * Decides whether a point lies inside by counting the edges crossed to its left, each crossing
 * flipping the answer, and builds x-mirrored copies of vertex lists.
 */
#include "frame/util/Polygon2D.h"

namespace Qel::Util {

bool Polygon2D::PointInPolygon(const glm::vec2& point) const {
    bool inside = false;
    const size_t n = _verticles.size();
    if (n == 0) return false;
    // j trails i and starts at the last vertex, so the closing edge is tested too.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const glm::vec2& a = _verticles[i];
        const glm::vec2& b = _verticles[j];
        // A horizontal edge fails the height test, so the division by b.y - a.y never meets zero.
        if (((point.y > a.y && point.y <= b.y) || (point.y > b.y && point.y <= a.y)) &&
            point.x > a.x + (point.y - a.y) / (b.y - a.y) * (b.x - a.x))
            inside = !inside;
    }
    return inside;
}

Inverse_Polygon2D Inverse_Polygon2D::create(const std::vector<glm::vec2>& vertices) {
    std::vector<glm::vec2> mirrored;
    mirrored.reserve(vertices.size());
    for (const auto& v : vertices)
        mirrored.emplace_back(-v.x, v.y);
    return Inverse_Polygon2D(std::move(mirrored));
}

}  // namespace Qel::Util
