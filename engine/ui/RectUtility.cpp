/*
 * Casts a screen point onto a rectangle's plane and turns the hit into world or local coordinates,
 * and maps world points back to the screen. The containment test builds on the local point, which
 * builds on the world point, so a failed hit makes all three return false.
 */
#include "engine/ui/RectUtility.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace km {

bool RectUtility::ScreenPointToWorldPoint(const RectTransform& rect, const glm::vec2& screen,
                                          const Camera* camera, glm::vec3& world) {
    const Transform& t = rect.GetTransform();
    glm::vec3 planePoint = t.GetPosition();
    glm::vec3 normal = t.GetRotation() * glm::vec3(0, 0, 1);
    Ray ray;
    if (camera) {
        ray = camera->ScreenPointToRay({screen.x, screen.y, 0.0f});
    } else {
        // Without a camera the ray runs straight along z through the pixel, starting one unit
        // before the pivot's depth.
        ray.origin = {screen.x, screen.y, planePoint.z - 1.0f};
        ray.direction = {0.0f, 0.0f, 1.0f};
    }
    // A value near 0 means the ray runs along the plane, and the division below would blow up.
    float denom = glm::dot(normal, ray.direction);
    if (std::fabs(denom) < 1e-6f) return false;
    float dist = glm::dot(planePoint - ray.origin, normal) / denom;
    // Checked only with a camera: on a tilted overlay rectangle the hit may lie before the ray's
    // made-up start and still count.
    if (camera && dist < 0.0f) return false;
    world = ray.GetPoint(dist);
    return true;
}

bool RectUtility::ScreenPointToLocalPoint(const RectTransform& rect, const glm::vec2& screen,
                                          const Camera* camera, glm::vec2& local) {
    glm::vec3 world;
    if (!ScreenPointToWorldPoint(rect, screen, camera, world)) return false;
    glm::vec3 l = rect.GetTransform().InverseTransformPoint(world);
    local = {l.x, l.y};
    return true;
}

bool RectUtility::RectangleContainsScreenPoint(const RectTransform& rect, const glm::vec2& screen,
                                               const Camera* camera) {
    glm::vec2 local;
    // Both the point and GetRect have their origin at the pivot, so they compare directly.
    return ScreenPointToLocalPoint(rect, screen, camera, local) && rect.GetRect().Contains(local);
}

glm::vec2 RectUtility::WorldToScreenPoint(const Camera* camera, const glm::vec3& world) {
    if (!camera) return {world.x, world.y};
    glm::vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

Camera* RectUtility::EventCameraOf(const RectTransform& rect) {
    Canvas* c = rect.GetGameObject()->GetComponentInParent<Canvas>(true);
    return c ? c->GetEventCamera() : nullptr;
}

glm::vec2 RectUtility::ScreenCenter(const RectTransform& rect) {
    return WorldToScreenPoint(EventCameraOf(rect), rect.GetWorldCenter());
}

}  // namespace km
