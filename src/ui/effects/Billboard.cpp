/*
 * Keeps an object turned by the camera's rotation alone, so where the camera stands makes no
 * difference. Awake settles the camera once, and each physics step then reads its rotation and
 * passes a target point and an up vector to LookAt.
 */
#include "ui/effects/Billboard.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

std::optional<glm::vec3> Billboard::GetAxis(Axis refAxis) {
    switch (refAxis) {
        case Axis::up:
            return glm::vec3(0, 1, 0);
        case Axis::down:
            return glm::vec3(0, -1, 0);
        case Axis::left:
            return glm::vec3(-1, 0, 0);
        case Axis::right:
            return glm::vec3(1, 0, 0);
        case Axis::forward:
            return glm::vec3(0, 0, 1);
        case Axis::back:
            return glm::vec3(0, 0, -1);
    }
    km::Log::Errorf("Billboard.GetAxis: no axis {}", static_cast<int>(refAxis));
    return std::nullopt;
}

void Billboard::Awake() {
    // A camera that is already set wins. If there is no main camera at this moment the handle
    // stays empty, and FixedUpdate does nothing until one is assigned.
    if (!referenceCamera.Get())
        if (km::Camera* main = km::Camera::Main()) referenceCamera = main->GetHandleAs<km::Camera>();
}

void Billboard::FixedUpdate() {
    km::Camera* cam = referenceCamera.Get();
    if (!cam) return;
    const std::optional<glm::vec3> up = GetAxis(axis);
    if (!up) return;
    const glm::quat q = cam->GetTransform().GetRotation();
    const glm::vec3 p = GetTransform().GetPosition();
    // Multiplying by q takes camera-space directions into world space. With an unrotated camera
    // and the object at (2, 0, 5), the target is (2, 0, 4), or (2, 0, 6) when reversed.
    GetTransform().LookAt(p + q * (reverseFace ? glm::vec3(0, 0, 1) : glm::vec3(0, 0, -1)), q * *up);
}

KM_COMPONENT(Billboard, "Billboard", km::Field("referenceCamera", &Billboard::referenceCamera),
             km::Field("reverseFace", &Billboard::reverseFace));
