/*
 * Shakes a camera by adding shrinking random steps to its position, then restores the position
 * saved at the start. Begin arms the shake, LateUpdate does the moving and the restoring, and Stop
 * just zeroes the timers, so the camera returns at the next LateUpdate.
 */
#include "shooting/effects/CameraShakeEffect.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"

void CameraShakeEffect::Begin() {
    if (mShakeUpdate) return;
    currentTime = totalTime = shakeTime;
    if (!mainCamera.Get())
        if (km::Camera* main = km::Camera::Main()) mainCamera = main->GetHandleAs<km::Camera>();
    if (const km::Camera* cam = mainCamera.Get()) originPos = cam->GetTransform().GetLocalPosition();
    mShakeUpdate = true;
}

void CameraShakeEffect::Stop() {
    currentTime = totalTime = 0.0f;
}

void CameraShakeEffect::LateUpdate() {
    if (!mShakeUpdate) return;
    km::Camera* cam = mainCamera.Get();
    if (!cam) return;
    km::Transform& t = cam->GetTransform();
    // A shakeTime of 0 fails this test, which also keeps the division below from dividing by zero.
    if (currentTime > 0.0f && totalTime > 0.0f) {
        const float k = currentTime / totalTime;
        km::Random& rnd = km::Random::Global();
        // The absolute value keeps the range ordered for negative axes: -2 at k = 0.5 draws from
        // [-1, 1].
        const auto draw = [&](float axis) { return rnd.Range(-k * std::abs(axis), k * std::abs(axis)); };
        const float x = draw(shakeDir.x);
        const float y = draw(shakeDir.y);
        const float z = draw(shakeDir.z);
        t.SetPosition(t.GetPosition() + glm::vec3(x, y, z));
        currentTime -= static_cast<float>(km::Time::DeltaTime());
        return;
    }
    currentTime = totalTime = 0.0f;
    t.SetLocalPosition(originPos);
    mShakeUpdate = false;
}

KM_COMPONENT(CameraShakeEffect, "CameraShakeEffect", km::Field("shakeDir", &CameraShakeEffect::shakeDir),
             km::Field("shakeTime", &CameraShakeEffect::shakeTime),
             km::Field("mainCamera", &CameraShakeEffect::mainCamera));
