/*
 * Converts points between world, viewport and screen space from the pose of the camera's object,
 * and keeps render settings as plain values. WorldToViewportPoint and ViewportToWorldPoint hold
 * the projection maths; the screen versions only scale x and y by the pixel size before or after
 * them, and the ray methods are built on ViewportToWorldPoint. Pose, screen size and aspect are
 * read on each call, so nothing here has to be refreshed when they change.
 */
#include "engine/camera/Camera.h"

#include <cmath>
#include <vector>

#include "engine/camera/CameraPointerPress.h"
#include "engine/core/Math.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace km {

void Camera::Awake() {
    CameraPointerPress::EnsureStarted();
}

namespace {
constexpr float kMinDepth = 1e-7f;
}

Camera* Camera::Main() {
    std::vector<GameObject*> tagged;
    GameObject::FindAllWithTag("MainCamera", tagged);
    for (GameObject* o : tagged) {
        std::vector<Camera*> cams;
        o->GetComponents<Camera>(cams);
        // A tagged object may carry several cameras, and inactive or disabled ones are passed
        // over, so a later tagged object can still supply the main camera.
        for (Camera* c : cams)
            if (c->IsActiveAndEnabled()) return c;
    }
    return nullptr;
}

int Camera::PixelWidth() const {
    return Screen::Width();
}
int Camera::PixelHeight() const {
    return Screen::Height();
}
float Camera::Aspect() const {
    // 0 stands for "no own aspect", which is why ResetAspect only has to store 0.
    if (ownAspect_ > 0.0f) return ownAspect_;
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}
void Camera::SetAspect(float aspect) {
    // A zero, negative or not-a-number aspect would break every projection: the screen's is kept.
    ownAspect_ = aspect > 0.0f ? aspect : 0.0f;
}
void Camera::ResetAspect() {
    ownAspect_ = 0.0f;
}

void Camera::SetReplacementShader(ShaderRef shader, std::string tag) {
    replacement_ = std::move(shader);
    replacementTag_ = std::move(tag);
}
void Camera::ResetReplacementShader() {
    replacement_.reset();
    replacementTag_.clear();
}

void Camera::Blit(const MaterialRef& material) {
    lastBlit_ = material;
    ++blits_;
}

bool Camera::RenderToCubemap(Cubemap& cubemap, int faceMask) {
    std::vector<CubemapFace> faces;
    // Only bits 0 to 5 count: a mask of 5 (bits 0 and 2) gives faces 0 and 2, and a mask of 64
    // gives none and returns false.
    for (int i = 0; i < 6; ++i)
        if (faceMask & (1 << i)) faces.push_back(static_cast<CubemapFace>(i));
    if (faces.empty()) return false;
    cubemap.RecordRender(std::move(faces), Position());
    return true;
}

glm::vec3 Camera::Position() const {
    return GetTransform().GetPosition();
}
glm::quat Camera::Rotation() const {
    return GetTransform().GetRotation();
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    // The inverse rotation brings the offset into camera space, where z is the depth along the
    // view axis.
    glm::vec3 v = glm::inverse(Rotation()) * (world - Position());
    float x, y;
    if (orthographic) {
        x = v.x / (orthographicSize * Aspect());
        y = v.y / orthographicSize;
    } else {
        float z = v.z;
        // The sign is kept, so a point just behind the plane stays on the mirrored side. Only the
        // divisor is clamped; the returned z is the real depth.
        if (std::fabs(z) < kMinDepth) z = z < 0.0f ? -kMinDepth : kMinDepth;
        float t = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
        x = v.x / (z * t * Aspect());
        y = v.y / (z * t);
    }
    // Moves -1..1 to 0..1. With a 60 degree field of view, a point 5.77 up at depth 10 gives y =
    // 5.77 / (10 * 0.577) = 1, so viewport y is 1, the top edge.
    return {(x + 1.0f) * 0.5f, (y + 1.0f) * 0.5f, v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    float nx = viewport.x * 2.0f - 1.0f;
    float ny = viewport.y * 2.0f - 1.0f;
    float d = viewport.z;
    glm::vec3 v;
    if (orthographic) {
        v = {nx * orthographicSize * Aspect(), ny * orthographicSize, d};
    } else {
        float t = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
        // The spread grows with d, so at depth 0 every viewport point lands on the camera's
        // position.
        v = {nx * t * Aspect() * d, ny * t * d, d};
    }
    return Position() + Rotation() * v;
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    return {screen.x / static_cast<float>(PixelWidth()), screen.y / static_cast<float>(PixelHeight()),
            screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()),
            viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec3& viewport) const {
    glm::vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    Ray r;
    r.origin = nearPoint;
    if (orthographic) {
        r.direction = Rotation() * glm::vec3(0, 0, 1);
    } else {
        // Depth 1 rather than the near plane keeps the vector at least 1 long, so normalize works
        // even with a near plane of 0.
        r.direction = glm::normalize(ViewportToWorldPoint({viewport.x, viewport.y, 1.0f}) - Position());
    }
    return r;
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace km
