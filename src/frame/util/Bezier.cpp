/*
 * Computes a point on a quadratic Bezier; t = 0.5 weighs the control points 0.25, 0.5, 0.25.
 */
#include "frame/util/Bezier.h"

namespace Qel::Util {

glm::vec3 Bezier::GetPointAtTime(float t) const {
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    const float tt = t * t;
    return (tt + 1.0f - 2.0f * t) * p0 + (2.0f * t - 2.0f * tt) * p1 + tt * p2;
}

}  // namespace Qel::Util
