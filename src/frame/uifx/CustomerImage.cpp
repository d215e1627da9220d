#include "frame/uifx/CustomerImage.h"

#include "engine/scene/GameObject.h"
#include "frame/util/Polygon2D.h"

bool PolygonCollider2D::OverlapLocalPoint(const glm::vec2& local) const {
    if (points.size() < 3) return false;
    return Qel::Util::Polygon2D(points).PointInPolygon(local - offset);
}

// The rectangle's local space is its object's local space (origin at the pivot), so the hit
// point already is where the collider's points live.
bool CustomerImage::IsRaycastLocationValid(const glm::vec2& localPoint) const {
    const PolygonCollider2D* collider = GetGameObject()->GetComponent<PolygonCollider2D>();
    return collider != nullptr && collider->OverlapLocalPoint(localPoint);
}
