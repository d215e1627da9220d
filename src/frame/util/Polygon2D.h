#pragma once
// A 2D polygon with an even-odd point test, and its x-mirrored variant.

#include <glm/vec2.hpp>

#include <utility>
#include <vector>

namespace Qel::Util {

class Polygon2D {
public:
    Polygon2D() = default;
    // Takes the vertex list over as it is (edit it in place through Vects()).
    explicit Polygon2D(std::vector<glm::vec2> vertices) : _verticles(std::move(vertices)) {}

    const std::vector<glm::vec2>& Vects() const { return _verticles; }
    std::vector<glm::vec2>& Vects() { return _verticles; }

    // Even-odd crossing rule. Each edge covers the heights above its lower end up to and
    // including its upper end, so a vertex shared by two edges is counted once.
    bool PointInPolygon(const glm::vec2& point) const;

protected:
    std::vector<glm::vec2> _verticles;
};

class Inverse_Polygon2D : public Polygon2D {
public:
    using Polygon2D::Polygon2D;
    // A polygon of the vertices mirrored in x, (x, y) -> (-x, y), in the same order.
    static Inverse_Polygon2D create(const std::vector<glm::vec2>& vertices);
};

}  // namespace Qel::Util
