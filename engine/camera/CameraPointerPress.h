#pragma once
// CameraPointerPress: the pointer press on 3D colliders. In the frame the pointer goes down
// (Input::GetMouseButtonDown(0)), a ray from the main camera (Camera::Main(), the camera tagged
// "MainCamera") through the pointer's screen position picks the nearest collider it hits
// (Physics::PointerDown, the default raycast layers), and every active-and-enabled component on
// that collider's object gets OnPointerDown. No main camera, or nothing hit: nothing happens.
//
// It runs in the frame's input phase after the UI's pointer dispatch (a press on a UI element
// reaches the colliders behind it too); the first camera that wakes adds it (EnsureStarted).

namespace km {

class CameraPointerPress {
public:
    static constexpr int kInputOrder = 110;  // after UiSystem::kInputOrder

    static void EnsureStarted();
    static void DispatchFrame();
};

}  // namespace km
