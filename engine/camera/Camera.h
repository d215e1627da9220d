#pragma once
// Camera: a view into the world, kept as state and maths (there is no rendering). It looks along
// its object's forward axis (+z of the object's world rotation; scale is ignored) and covers the
// whole screen (Screen::Width() x Screen::Height() pixels).
//
// Conventions:
//   screen point    pixels, origin at the bottom-left corner, +x right, +y up; z is the depth:
//                   the distance in world units along the camera's forward axis.
//   viewport point  the same with x and y in [0, 1] across the screen.
// Perspective projection with a vertical field of view in degrees: a point at depth d is on the
// top edge of the screen when its height above the view axis is d * tan(fieldOfView / 2).
// Orthographic projection (orthographic = true): the screen is 2 * orthographicSize world units
// high at every depth.
// Points at depth 0 (in the camera's plane) map as if at a depth of 1e-7 (no division by zero).
//
// The main camera (`Camera::Main()`) is the first enabled camera, on an active object, found
// among the objects tagged "MainCamera" (in the order GameObject::FindAllWithTag gives them).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/Ray.h"
#include "engine/scene/Component.h"

namespace km {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the screen's height in world units
    float depth = 0.0f;             // draw order among cameras (kept for the game; not used here)

    static Camera* Main();

    // Starts the pointer press on colliders (CameraPointerPress.h).
    void Awake() override;

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;  // width / height

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;  // z = depth
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // A ray from the near plane through the screen point (x, y; z is ignored).
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    Ray ViewportPointToRay(const glm::vec3& viewport) const;

    // The camera's own world pose (position and rotation of its object).
    glm::vec3 Position() const;
    glm::quat Rotation() const;
};

}  // namespace km
