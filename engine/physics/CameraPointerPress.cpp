/*
 * Turns a press of mouse button 0 into a pointer event: the cursor position becomes a ray through
 * the main camera, handed to Physics::PointerDown with a Began event. Without a press or a main
 * camera nothing is sent.
 */
#include "engine/physics/CameraPointerPress.h"

#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace km {

void CameraPointerPress::DispatchFrame() {
    if (!Input::GetMouseButtonDown(0)) return;
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const glm::vec2 at = Input::MousePosition();
    const Ray ray = camera->ScreenPointToRay({at.x, at.y, 0.0f});
    PointerEvent event;
    event.phase = PointerPhase::Began;
    event.position = at;
    event.pressPosition = at;
    Physics::PointerDown(ray.origin, ray.direction, event);
}

}  // namespace km
