/*
 * Builds the inner and outer finger areas for both hands and tests a touch offset against them.
 * The stored status picks the polygon: the inner one starts a cover and the larger outer one keeps
 * it, so a finger near the edge does not flicker in and out. Changing hands swaps the polygons
 * under the same status.
 */
#include "shooting/aim/AimPolygon.h"

#include <vector>

#include "frame/util/DebugEx.h"

namespace {

std::vector<glm::vec2> Scaled(std::vector<glm::vec2> units, float radius, float scale) {
    for (glm::vec2& v : units)
        v *= radius * scale;
    return units;
}

std::vector<glm::vec2> Inner(float r) {
    return Scaled(
        {{1, 0}, {0, 2}, {-1.3f, 2.1f}, {-1.8f, 1.8f}, {-2.1f, 1}, {-1.3f, 0}, {-0.4f, -0.5f}, {0, -0.6f}}, r,
        AimPolygon::kInnerScale);
}

std::vector<glm::vec2> Outer(float r) {
    return Scaled({{2, 0},
                   {1.5f, 1.5f},
                   {0, 2},
                   {-1.3f, 2.1f},
                   {-1.8f, 1.8f},
                   {-2.1f, 1},
                   {-2, 0},
                   {-2.1f, -1},
                   {-1.8f, -1.8f},
                   {-1.3f, -2.1f},
                   {0, -2},
                   {1.5f, -1.5f}},
                  r, AimPolygon::kOuterScale);
}

void Draw(const Qel::Util::Polygon2D& p, const glm::vec3& at) {
    const auto& v = p.Vects();
    const glm::vec4 red{1, 0, 0, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        const glm::vec2& a = v[i];
        // The modulo joins the last vertex back to the first, closing the outline.
        const glm::vec2& b = v[(i + 1) % v.size()];
        Qel::Util::DebugEx::DrawLine(at + glm::vec3(a, 0.0f), at + glm::vec3(b, 0.0f), red);
    }
}

}  // namespace

// The left polygons read the finished right ones, so the right ones must stay declared first in
// the class.
AimPolygon::AimPolygon(float radius, Hand hand)
    : righthandPolygonIn(Inner(radius)),
      righthandPolygonOut(Outer(radius)),
      lefthandPolygonIn(Qel::Util::Inverse_Polygon2D::create(righthandPolygonIn.Vects())),
      lefthandPolygonOut(Qel::Util::Inverse_Polygon2D::create(righthandPolygonOut.Vects())),
      hand_(hand) {}

const Qel::Util::Polygon2D& AimPolygon::mPolygonIn() const {
    if (hand_ == Hand::LeftHand) return lefthandPolygonIn;
    return righthandPolygonIn;
}

const Qel::Util::Polygon2D& AimPolygon::mPolygonOut() const {
    if (hand_ == Hand::LeftHand) return lefthandPolygonOut;
    return righthandPolygonOut;
}

// Each call may change the status, so repeated calls with one point can differ: a first hit gives
// Enter_Small, the next Enter_Big. With radius 0.1, the point (0.3, 0) cannot start a cover, as
// the inner edge there is at 0.16, but it holds one up to 0.52.
PolygonStatus AimPolygon::inPolygon(const glm::vec2& pos) {
    if (status == PolygonStatus::None) {
        if (mPolygonIn().PointInPolygon(pos)) status = PolygonStatus::Enter_Small;
        return status;
    }
    status = mPolygonOut().PointInPolygon(pos) ? PolygonStatus::Enter_Big : PolygonStatus::None;
    return status;
}

void AimPolygon::OnHandLikeChanged(Hand hand) {
    hand_ = hand;
}

void AimPolygon::drawPolygon(const glm::vec3& v) const {
    Draw(mPolygonIn(), v);
    Draw(mPolygonOut(), v);
}
