#pragma once
// Conversions between screen points and UI rectangles. `camera` is the event camera of the
// rectangle's canvas (Canvas::GetEventCamera()): null for overlay canvases, whose world units
// are screen pixels.

#include <glm/glm.hpp>

namespace km {

class Camera;
class RectTransform;

class RectUtility {
public:
    // The point of the rectangle's plane under the screen point, in world space. False when the
    // plane is edge-on or behind the camera.
    static bool ScreenPointToWorldPoint(const RectTransform& rect, const glm::vec2& screen,
                                        const Camera* camera, glm::vec3& world);
    // The same point in the rectangle's local space (origin at its pivot, see RectTransform).
    static bool ScreenPointToLocalPoint(const RectTransform& rect, const glm::vec2& screen,
                                        const Camera* camera, glm::vec2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const glm::vec2& screen,
                                             const Camera* camera);
    // Where a world point shows on the screen (x, y pixels).
    static glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& world);
    // The screen point of the rectangle's centre, through its canvas's event camera.
    static glm::vec2 ScreenCenter(const RectTransform& rect);
    // The event camera of the canvas the rectangle belongs to (null: overlay or no canvas).
    static Camera* EventCameraOf(const RectTransform& rect);
};

}  // namespace km
