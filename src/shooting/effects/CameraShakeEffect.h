#pragma once
// CameraShakeEffect: a camera shake that fades out over shakeTime seconds and puts the camera
// back where it was.
//
// Begin (ignored while a shake runs) takes the scene's main camera when none is set and
// remembers the camera's local position. Each frame, in the late hook, while the time left k
// (time left / total) is above 0 the camera's world position moves by a draw in
// [-k|shakeDir.x|, k|shakeDir.x|], then y, then z, from the engine's random source: the offsets
// add up, so the camera wanders with a shrinking step. When the time is out (or after Stop) the
// local position comes back and the shake ends. A shake without a camera only sets its flag.

#include <glm/glm.hpp>

#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class CameraShakeEffect : public km::Component {
public:
    glm::vec3 shakeDir{1.0f, 1.0f, 1.0f};
    float shakeTime = 1.0f;
    km::Handle<km::Camera> mainCamera;
    float currentTime = 0.0f;
    float totalTime = 0.0f;
    glm::vec3 originPos{0.0f};
    bool mShakeUpdate = false;

    void Begin();
    void Stop();

    void LateUpdate() override;
};
