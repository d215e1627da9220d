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
//
// Render settings, kept as values for the game to set and tests to read:
//   aspect          Aspect() is the screen's width / height unless SetAspect gave the camera its
//                   own (ResetAspect goes back to the screen's); the projection maths use it.
//   cullingMask     the layers it renders (bits; -1 for all); clearFlags and backgroundColor say
//                   how each image starts.
//   targetTexture   the render texture it renders into (null: the screen).
//   replacement     SetReplacementShader(shader, tag) draws every object with that shader,
//                   choosing by the shader tag `tag`; ResetReplacementShader drops it.
//   depthTexture    whether it also renders a depth texture for image passes to read.
//   image passes    Blit(material) is one copy of the rendered image to the output through a
//                   material (a per-image pass); the camera counts them and keeps the last one.
//   cube maps       RenderToCubemap(cubemap, faceMask) renders the faces whose bits are set in
//                   faceMask (bit i = CubemapFace i; 63 for all six) from the camera's position
//                   and records them in the cube map; false (nothing recorded) for no face.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/Ray.h"
#include "engine/render/Cubemap.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/scene/Component.h"

namespace km {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the screen's height in world units
    float depth = 0.0f;             // draw order among cameras (kept for the game; not used here)
    int cullingMask = -1;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    RenderTextureRef targetTexture;
    bool depthTexture = false;

    static Camera* Main();

    // Starts the pointer press on colliders (CameraPointerPress.h).
    void Awake() override;

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;  // width / height
    void SetAspect(float aspect);
    void ResetAspect();
    bool HasOwnAspect() const { return ownAspect_ > 0.0f; }

    void SetReplacementShader(ShaderRef shader, std::string tag);
    void ResetReplacementShader();
    const ShaderRef& ReplacementShader() const { return replacement_; }
    const std::string& ReplacementTag() const { return replacementTag_; }

    void Blit(const MaterialRef& material);
    int BlitCount() const { return blits_; }
    const MaterialRef& LastBlitMaterial() const { return lastBlit_; }

    bool RenderToCubemap(Cubemap& cubemap, int faceMask = 63);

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

private:
    float ownAspect_ = 0.0f;
    ShaderRef replacement_;
    std::string replacementTag_;
    MaterialRef lastBlit_;
    int blits_ = 0;
};

}  // namespace km
