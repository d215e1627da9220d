/*
 * Projects the touch to a world point, takes its offset from the crosshair and grades how much the
 * finger covers it. One test uses the hand's polygons and remembers the previous call; the other
 * compares the distance with nested rings and keeps no state.
 */
#include "shooting/aim/FingerDetect.h"

#include "engine/scene/Transform.h"

// The polygons are built from kRadius here, so a later change of the crosshair radius affects just
// the ring test.
FingerDetect::FingerDetect(km::Handle<km::Camera> eyeCamera, Hand hand)
    : eyeCamera(eyeCamera), polygonDetect(kRadius, hand) {}

glm::vec3 FingerDetect::TouchWorld(const km::Transform& crosshair, const glm::vec3& screenTouchPos) const {
    const glm::vec3 centre = crosshair.GetPosition();
    const km::Camera* cam = eyeCamera.Get();
    if (!cam) return centre;
    return cam->ScreenToWorldPoint({screenTouchPos.x, screenTouchPos.y, centre.z});
}

FingerCover FingerDetect::detect(const km::Transform& trans_Crosshair, const glm::vec3& screenTouchPos,
                                 float aimRadio) {
    const glm::vec3 d = TouchWorld(trans_Crosshair, screenTouchPos) - trans_Crosshair.GetPosition();
    // Runs before the ratio is checked, so the cover status advances even when the result is Far.
    const PolygonStatus s = polygonDetect.inPolygon({d.x, d.y});
    FingerCover out;
    const bool inside = s == PolygonStatus::Enter_Small || s == PolygonStatus::Enter_Big;
    out.cover = inside && aimRadio < NearFactor ? CoverCrosshair::FullyCover : CoverCrosshair::Far;
    out.distance = glm::length(d);
    return out;
}

FingerCover FingerDetect::detect(const km::Transform& trans_Crosshair, const glm::vec3& screenTouchPos,
                                 Shoot_Status phase) const {
    const glm::vec3 centre = trans_Crosshair.GetPosition();
    const glm::vec3 w = TouchWorld(trans_Crosshair, screenTouchPos);
    const float m = glm::length(w - centre);
    const float f = phase == Shoot_Status::Drawing ? DrawFactor : AimFactor;
    const float r = crosshairRadius_;
    FingerCover out;
    out.distance = m;
    // Tested from the smallest ring outwards. While Drawing with radius 0.1 the limits are 0.15,
    // 0.3 and 0.525.
    if (m < f * r) {
        out.cover = CoverCrosshair::FullyCover;
    } else if (m < f * PartlyConverFactor * r) {
        out.cover = CoverCrosshair::PartlyCover;
    } else if (m < f * NearFactor * r) {
        out.cover = CoverCrosshair::Near;
    } else {
        out.cover = CoverCrosshair::Far;
    }
    if (out.cover == CoverCrosshair::FullyCover || out.cover == CoverCrosshair::PartlyCover)
        out.expect_rotate = expectAngle(w, centre, f);
    return out;
}

glm::vec2 FingerDetect::expectAngle(const glm::vec3& w, const glm::vec3& crosshair, float factor) const {
    // Linear in the vertical offset: with factor 1.5 and radius 0.1, offsets of -0.3, 0 and 0.3
    // give 0, -6 and -12.
    return {(w - crosshair).y * -Rotate / (2.0f * factor * crosshairRadius_) - Rotate, 0.0f};
}
