#pragma once
// FingerDetect: whether the finger covers the crosshair. The shooter makes one per match with the
// eye camera and the current hand. The touch's screen point is turned into a world point at the
// crosshair's depth (its world z), and its offset from the crosshair is tested:
//
//   - the polygon test (the one the shooter uses): FullyCover when the offset lies in the hand's
//     finger polygon (AimPolygon, with its hysteresis) while the aim ratio is below NearFactor,
//     else Far;
//   - the ring test (kept for tuning, nothing calls it): rings of the crosshair radius scaled by
//     the draw or aim factor: FullyCover, PartlyCover (twice), Near (3.5 times), else Far, with
//     the rotation a partial cover suggests.
//
// A missing camera reads the touch as the crosshair's own point. Main thread only.

#include <cstdint>

#include <glm/glm.hpp>

#include "data/progress/PlayerParameter.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Handle.h"
#include "shooting/aim/AimPolygon.h"
#include "shooting/shooter/ShootStates.h"

namespace km {
class Transform;
}

enum class CoverCrosshair : int32_t { FullyCover = 0, PartlyCover = 1, Near = 2, Far = 3 };

struct FingerCover {
    CoverCrosshair cover = CoverCrosshair::Far;
    // World distance from the crosshair to the touch's world point.
    float distance = 0.0f;
    glm::vec2 expect_rotate{0.0f};
};

class FingerDetect {
public:
    static constexpr float DrawFactor = 1.5f;
    static constexpr float AimFactor = 1.0f;
    static constexpr float PartlyConverFactor = 2.0f;
    static constexpr float NearFactor = 3.5f;
    static constexpr float Rotate = 6.0f;
    static constexpr float kRadius = 0.1f;

    FingerDetect(km::Handle<km::Camera> eyeCamera, Hand hand);

    // The polygon test, with the nearest target's aim ratio.
    FingerCover detect(const km::Transform& trans_Crosshair, const glm::vec3& screenTouchPos, float aimRadio);
    // The ring test, scaled for the firing state.
    FingerCover detect(const km::Transform& trans_Crosshair, const glm::vec3& screenTouchPos,
                       Shoot_Status phase) const;

    float CrosshairRadius() const { return crosshairRadius_; }
    void CrosshairRadius(float r) { crosshairRadius_ = r; }

    km::Handle<km::Camera> eyeCamera;
    AimPolygon polygonDetect;

private:
    glm::vec3 TouchWorld(const km::Transform& crosshair, const glm::vec3& screenTouchPos) const;
    glm::vec2 expectAngle(const glm::vec3& w, const glm::vec3& crosshair, float factor) const;

    float crosshairRadius_ = kRadius;
};
