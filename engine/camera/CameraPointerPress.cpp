/*
 * Turns a press of mouse button 0 into a physics pointer event along a ray from the main camera.
 * EnsureStarted registers DispatchFrame with the input phase, and DispatchFrame then runs from
 * there and does its work only in the frame of the press.
 */
#include "engine/camera/CameraPointerPress.h"

#include "engine/camera/Camera.h"
#include "engine/core/FrameSystems.h"
#include "engine/core/Resettable.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace km {

namespace {
struct State {
    PhaseSystem system;
};
State& S() {
    static Resettable<State> s("km.camera.pointer", ResetLayer::Systems);
    return *s;
}
}  // namespace

void CameraPointerPress::EnsureStarted() {
    // A reset of the frame systems clears the registration; Ensure adds it again then.
    S().system.Ensure(FramePhase::Input, "camera pointer press", kInputOrder, [] { DispatchFrame(); });
}

void CameraPointerPress::DispatchFrame() {
    if (!Input::GetMouseButtonDown(0)) return;
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const glm::vec2 at = Input::MousePosition();
    const Ray ray = camera->ScreenPointToRay({at.x, at.y, 0.0f});
    PointerEvent event;
    // The press starts in this frame, so the current and the press position are the same point.
    event.phase = PointerPhase::Began;
    event.position = at;
    event.pressPosition = at;
    Physics::PointerDown(ray.origin, ray.direction, event);
}

}  // namespace km
