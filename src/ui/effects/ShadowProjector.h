#pragma once
// ShadowProjector: a dynamic shadow thrown by the projector on the same object, rendered by an
// orthographic light camera from the objects on the layer "ShadowCaster".
//
// Start: `_projector` = the projector on the object (none when it has none). Without a light
// camera set beforehand one is added to the object: orthographic, culling only "ShadowCaster",
// cleared to the solid colour (0, 0, 0, 0), rendering into a new 512 x 512 texture without depth
// buffer in four half-float channels with bilinear filtering ("_shadowTex"), drawing with
// `shadowReplaceShader` chosen by the tag "RenderType"; the projector gets a new material
// ("OrvexEffects/ShadowProjector", "_shadowfactor" 0.2, "_ShadowTex" the texture) and ignores
// "ShadowCaster". A light camera set beforehand keeps its settings, and nothing else is made.
// addShadowCaster(t) adds t's skinned mesh renderer (when it has one) to CasterTarget and makes t
// the followed target (a null t is ignored). trackMoving() shows the object, stores the target's
// position in the object's local space and starts following; 0.5 s later (a tween delayed call)
// AdjustLightCamera fits the light camera around the casters' boxes (from a zero box at the
// world origin, each half-size grown by `boundsOffset`) and copies its aspect, size and planes
// to the projector. While following, after every frame's animation the object moves so that the
// target keeps the place it had. An arrow template may name it (ArrowObject::shadowTarget).
// Main thread only.

#include <vector>

#include <glm/glm.hpp>

#include "engine/camera/Camera.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class ShadowProjector : public km::Component {
public:
    static constexpr const char* kCasterLayer = "ShadowCaster";
    static constexpr const char* kShader = "OrvexEffects/ShadowProjector";
    static constexpr int kTextureSize = 512;
    static constexpr double kFitDelay = 0.5;

    km::Handle<km::Projector> _projector;
    km::Handle<km::Camera> _lightCamera;
    km::RenderTextureRef _shadowTex;
    std::vector<km::Handle<km::Renderer>> CasterTarget;
    km::Handle<km::GameObject> m_target;
    float boundsOffset = 1.0f;
    km::ShaderRef shadowReplaceShader;
    bool m_followTarget = false;
    glm::vec3 m_localTargetPosition{0.0f};

    void addShadowCaster(km::GameObject* trans);
    void trackMoving();
    void AdjustLightCamera();

    void Start() override;
    void LateUpdate() override;
};
