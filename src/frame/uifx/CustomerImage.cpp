#include "frame/uifx/CustomerImage.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"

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

KM_COMPONENT(PolygonCollider2D, "PolygonCollider2D", km::Field("points", &PolygonCollider2D::points),
             km::Field("offset", &PolygonCollider2D::offset));
// The image's own fields, as the engine's "Image" has them.
KM_COMPONENT(CustomerImage, "CustomerImage", km::Field("color", &km::Graphic::color),
             km::Field("raycastTarget", &km::Graphic::raycastTarget),
             km::Property("sprite", &km::Image::GetSprite, &km::Image::SetSprite),
             km::Field("type", &km::Image::type), km::Field("fillMethod", &km::Image::fillMethod),
             km::Property("fillAmount", &km::Image::GetFillAmount, &km::Image::SetFillAmount),
             km::Field("fillOrigin", &km::Image::fillOrigin),
             km::Field("fillClockwise", &km::Image::fillClockwise),
             km::Field("preserveAspect", &km::Image::preserveAspect),
             km::Field("alphaHitTestMinimumThreshold", &km::Image::alphaHitTestMinimumThreshold));
