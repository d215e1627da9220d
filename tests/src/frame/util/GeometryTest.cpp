/*
 * Tests the geometry helpers: a quadratic curve, two polygon classes working in x and y, and
 * ground-plane functions working in x and z. The inside tests are probed at points exactly on an
 * edge as well, because the two versions treat their bounds differently. Polygon2D counts the
 * upper y bound as inside, while the ground version counts the lower z bound.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "frame/util/Bezier.h"
#include "frame/util/Polygon2D.h"
#include "frame/util/TarvoUtils.h"

namespace {

using Qel::Util::Bezier;
using Qel::Util::Inverse_Polygon2D;
using Qel::Util::Polygon2D;

// Compares each component with a tolerance, since the computed points carry float rounding.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(BezierTest, PointsAlongTheCurve) {
    const glm::vec3 p0(0, 0, 0), p1(2, 4, 0), p2(4, 0, 8);
    const Bezier curve(p0, p1, p2);
    // The weights are (1-t)^2, 2t(1-t) and t^2. For t = 0.25 they are 0.5625, 0.375 and 0.0625,
    // and for t = 0.5 the point is (2, 2, 2).
    const std::pair<float, glm::vec3> cases[] = {
        {0.0f, p0},
        {1.0f, p2},
        {0.5f, 0.25f * p0 + 0.5f * p1 + 0.25f * p2},
        {0.25f, 0.5625f * p0 + 0.375f * p1 + 0.0625f * p2},
        {1.3f, p2},   // clamped
        {-0.5f, p0},  // clamped
    };
    for (auto [t, expected] : cases) {
        SCOPED_TRACE(t);
        ExpectNear(curve.GetPointAtTime(t), expected);
    }
}

const std::vector<glm::vec2> kUnitSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

TEST(Polygon2DTest, EvenOddPointTest) {
    const Polygon2D square(kUnitSquare);
    // A concave "U": the notch between x 1..2 above y 1 is outside.
    const Polygon2D u({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
    // Parity decides: from (1.5, 2) in the notch, the walls at x 2 and x 3 lie to the right, an
    // even count, so it is outside. From (0.5, 2) the walls at 1, 2 and 3 make three, so it is
    // inside.
    const struct {
        // Only a reference, so the polygons must be named variables that outlive the table.
        const Polygon2D& poly;
        glm::vec2 point;
        bool inside;
    } cases[] = {
        {square, {0.5f, 0.5f}, true},  {square, {1.5f, 0.5f}, false}, {square, {0.5f, -0.1f}, false},
        {square, {0.5f, 1.0f}, true},  // the upper edge height belongs to the edges
        {square, {0.5f, 0.0f}, false}, {u, {0.5f, 2.0f}, true},       {u, {1.5f, 2.0f}, false},
        {u, {2.5f, 2.0f}, true},       {u, {1.5f, 0.5f}, true},       {u, {3.5f, 0.5f}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.poly.PointInPolygon(c.point), c.inside) << c.point.x << "," << c.point.y;
    // Without vertices there are no edges to cross, so no point is inside.
    EXPECT_FALSE(Polygon2D().PointInPolygon({0, 0}));
}

TEST(Polygon2DTest, InverseMirrorsInX) {
    // The factory negates x in each vertex, so the square then covers x from -1 to 0 and the point
    // test follows it there.
    const auto mirrored = Inverse_Polygon2D::create(kUnitSquare);
    ASSERT_EQ(mirrored.Vects().size(), 4u);
    EXPECT_EQ(mirrored.Vects()[1], glm::vec2(-1, 0));
    EXPECT_TRUE(mirrored.PointInPolygon({-0.5f, 0.5f}));
    EXPECT_FALSE(mirrored.PointInPolygon({0.5f, 0.5f}));
    // The plain constructor keeps the vertices as given.
    EXPECT_EQ(Inverse_Polygon2D(kUnitSquare).Vects(), kUnitSquare);
}

TEST(TarvoUtilsTest, RectangleCornersInOrder) {
    // The offset moves the centre to x 10 + 1 = 11 and z 20 - 2 = 18. Half of the size, 2 and 3,
    // then gives x 9 to 13 and z 15 to 21. The height 5 is dropped and the corners lie at y 0.
    const auto r = tarvo::Utils::GetRectangle({10, 5, 20}, {1, -2}, {4, 6});
    ASSERT_EQ(r.size(), 4u);
    ExpectNear(r[0], {13, 0, 21});
    ExpectNear(r[1], {13, 0, 15});
    ExpectNear(r[2], {9, 0, 15});
    ExpectNear(r[3], {9, 0, 21});
}

TEST(TarvoUtilsTest, PointInPolygonOnTheGround) {
    const auto rect = tarvo::Utils::GetRectangle({0, 0, 0}, {0, 0}, {2, 2});  // x, z in [-1, 1]
    // The slanted side runs along x + z = 4, so (1, 0, 1) lies within it and (3, 0, 3) beyond it.
    const std::vector<glm::vec3> triangle = {{0, 0, 0}, {4, 0, 0}, {0, 0, 4}};
    const struct {
        const std::vector<glm::vec3>& poly;
        glm::vec3 point;
        bool inside;
    } cases[] = {
        {rect, {0, 7, 0}, true},  // y is ignored
        {rect, {0.5f, 0, -0.5f}, true}, {rect, {1.5f, 0, 0}, false},
        {rect, {0, 0, 1.5f}, false},    {rect, {0, 0, 1}, false},  // the upper z bound is not part of an edge
        {rect, {0, 0, -1}, true},                                  // the lower one is
        {triangle, {1, 0, 1}, true},    {triangle, {3, 0, 3}, false},
        {triangle, {-1, 0, 1}, false},  // two crossings to the right (x 0 and x 3), none to the left
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarvo::Utils::IsPointInPolygon(c.point, c.poly), c.inside)
            << c.point.x << "," << c.point.y << "," << c.point.z;
    EXPECT_FALSE(tarvo::Utils::IsPointInPolygon({0, 0, 0}, {}));
}

}  // namespace
