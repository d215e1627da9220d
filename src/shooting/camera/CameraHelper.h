#pragma once
// CameraHelper: the highest ground under a shot's flight path.
//
// GetMaxHeight(total_time, pos): 0 with fewer than two points. Otherwise 50 points of the path at
// t = k / 50 (k = 1..50): with two points the blend from pos[1] towards pos[0], with three or more
// the quadratic Bezier curve through pos[0], pos[1] and pos[2]. A ray goes straight down from each
// without length limit; the result is the highest y hit, or negative infinity when no ray hits.
// `total_time` is not used. Main thread only.

#include <vector>

#include <glm/glm.hpp>

class CameraHelper {
public:
    static constexpr int kSamples = 50;
    static float GetMaxHeight(float total_time, const std::vector<glm::vec3>& pos);
};
