/*
 * Builds axis-aligned rectangles on the ground plane and tests whether a point lies inside a
 * polygon there. The corner list from GetRectangle can go straight into IsPointInPolygon, since
 * its order walks the outline.
 */
#include "frame/TarvoUtils.h"

#include <algorithm>

namespace tarvo {

std::vector<glm::vec3> Utils::GetRectangle(const glm::vec3& center, const glm::vec2& centerOffset,
                                           const glm::vec2& size) {
    const float cx = center.x + centerOffset.x;
    const float cz = center.z + centerOffset.y;
    const float hx = size.x * 0.5f;
    const float hz = size.y * 0.5f;
    return {{cx + hx, 0.0f, cz + hz},
            {cx + hx, 0.0f, cz - hz},
            {cx - hx, 0.0f, cz - hz},
            {cx - hx, 0.0f, cz + hz}};
}

bool Utils::IsPointInPolygon(const glm::vec3& point, const std::vector<glm::vec3>& vertexs) {
    int left = 0;
    int right = 0;
    const size_t n = vertexs.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3& a = vertexs[i];
        const glm::vec3& b = vertexs[(i + 1) % n];
        const float lo = std::min(a.z, b.z);
        const float hi = std::max(a.z, b.z);
        // The half-open range counts a vertex shared by a rising pair of edges once. It also drops
        // edges of constant z, so the division below never has a zero divisor.
        if (point.z < lo || point.z >= hi) continue;
        if (a.x == b.x) {
            if (a.x < point.x)
                ++left;
            else if (a.x > point.x)
                ++right;
            continue;
        }
        // For the edge (0,0) to (4,2) in x-z and a point at z = 1, x is 0 + 1 * 4 / 2 = 2.
        const float x = a.x + (point.z - a.z) * (b.x - a.x) / (b.z - a.z);
        if (x > point.x)
            ++right;
        else if (x < point.x)
            ++left;
    }
    // Taking either count lets a point exactly on a rectangle's left or right side pass: the
    // crossing at its own x is skipped, but the opposite side still counts 1.
    return left % 2 == 1 || right % 2 == 1;
}

}  // namespace tarvo
