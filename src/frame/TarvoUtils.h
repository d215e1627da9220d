#pragma once
// Ground-plane geometry helpers.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace tarvo {

class Utils {
public:
    // The four corners, on y = 0, of the x-z rectangle of `size` (x extent, z extent) centred on
    // (center.x + centerOffset.x, center.z + centerOffset.y), in the order (+x,+z), (+x,-z),
    // (-x,-z), (-x,+z).
    static std::vector<glm::vec3> GetRectangle(const glm::vec3& center, const glm::vec2& centerOffset,
                                               const glm::vec2& size);

    // Crossing test in the x-z plane (y ignored). Edges run from each vertex to the next and from
    // the last back to the first; an edge counts when the point's z is in [lower z, upper z).
    // A crossing strictly right of the point adds to one count, strictly left to the other (one
    // exactly at the point's x to neither); the point is inside when either count is odd.
    static bool IsPointInPolygon(const glm::vec3& point, const std::vector<glm::vec3>& vertexs);
};

}  // namespace tarvo
