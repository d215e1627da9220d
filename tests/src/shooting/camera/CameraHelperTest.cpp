// The highest ground under a flight path: too few points, open ground, a line and a curve over
// boxes of different heights.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "shooting/camera/CameraHelper.h"
#include "src/shooting/ShootingFixture.h"

namespace shootingtest {
namespace {

class CameraHelperTest : public ShootingTest {};

TEST_F(CameraHelperTest, TheHighestGroundUnderThePath) {
    // A low box under the path's far half, a high one under its near end, one off the path.
    Box("Low", {0.0f, 0.0f, 8.0f}, {2.0f, 2.0f, 2.0f}, "Ground", "Untagged");
    Box("High", {0.0f, 1.0f, 0.5f}, {2.0f, 4.0f, 1.0f}, "Ground", "Untagged");
    Box("Aside", {20.0f, 5.0f, 5.0f}, {2.0f, 10.0f, 2.0f}, "Ground", "Untagged");
    Frames(1);
    struct Case {
        const char* what;
        std::vector<glm::vec3> pos;
        float height;
    };
    const float none = -std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"one point", {{0, 10, 0}}, 0.0f},
        {"a line over both boxes", {{0, 10, 10}, {0, 10, 0}}, 3.0f},
        {"a line that ends over the low box", {{0, 10, 3}, {0, 10, 8}}, 1.0f},
        {"a line past every box", {{10, 10, 0}, {10, 10, 20}}, none},
        {"a curve from beyond the high box to the low one", {{0, 10, 3}, {0, 15, 5}, {0, 10, 8}}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float got = CameraHelper::GetMaxHeight(1.0f, c.pos);
        if (std::isinf(c.height))
            EXPECT_EQ(got, c.height);
        else
            EXPECT_NEAR(got, c.height, 1e-4f);
    }
}

}  // namespace
}  // namespace shootingtest
