/*
 * Renders shadow casters into a texture with a light camera and throws that texture through a
 * projector. Start builds the camera, texture and material, addShadowCaster collects renderers and
 * sets the target, and trackMoving begins following and schedules AdjustLightCamera. LateUpdate
 * then shifts the object along with its target.
 */
#include "ui/effects/ShadowProjector.h"

#include <memory>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Layers.h"
#include "engine/tween/Tweens.h"
#include "ui/effects/ShadowUtils.h"

void ShadowProjector::Start() {
    km::Projector* p = GetGameObject()->GetComponent<km::Projector>();
    _projector = p ? p->GetHandleAs<km::Projector>() : km::Handle<km::Projector>();
    if (_lightCamera.Get()) return;
    km::Camera* cam = GetGameObject()->AddComponent<km::Camera>();
    if (!cam) return;
    _lightCamera = cam->GetHandleAs<km::Camera>();
    cam->orthographic = true;
    cam->cullingMask = static_cast<int>(km::Layers::GetMask({kCasterLayer}));
    cam->clearFlags = km::CameraClearFlags::SolidColor;
    // Texels that no caster covers stay 0 in all four channels.
    cam->backgroundColor = glm::vec4(0.0f);
    _shadowTex =
        std::make_shared<km::RenderTexture>(kTextureSize, kTextureSize, 0, km::RenderTextureFormat::ARGBHalf);
    _shadowTex->filterMode = km::FilterMode::Bilinear;
    // The projector's material gets the texture by this name below, so it has to be set first.
    _shadowTex->name = GetGameObject()->GetName() + " ShadowTex";
    cam->targetTexture = _shadowTex;
    cam->SetReplacementShader(shadowReplaceShader, "RenderType");
    if (p) {
        auto mat = std::make_shared<km::Material>(km::Shader::Find(kShader), kShader);
        mat->SetFloat("_shadowfactor", 0.2f);
        mat->SetTexture("_ShadowTex", _shadowTex->name);
        p->material = mat;
        // The camera draws only the caster layer and the projector skips it, so the shadow does
        // not fall on the casters themselves.
        p->ignoreLayers = static_cast<int>(km::Layers::GetMask({kCasterLayer}));
    }
}

void ShadowProjector::addShadowCaster(km::GameObject* trans) {
    if (!trans) return;
    if (auto* skin = trans->GetComponent<km::SkinnedMeshRenderer>())
        CasterTarget.push_back(skin->GetHandleAs<km::Renderer>());
    // The latest object becomes the target even without a skinned renderer, while CasterTarget
    // keeps growing and does not filter duplicates.
    m_target = trans->GetHandle();
}

void ShadowProjector::trackMoving() {
    const km::Handle<ShadowProjector> me = GetHandleAs<ShadowProjector>();
    // The projector may be gone when the delay ends, so the call holds a handle. Casters added
    // before then are still included in the fit.
    km::Tweens::DelayedCall(GetGameObject(), kFitDelay, [me] {
        if (ShadowProjector* s = me.Get()) s->AdjustLightCamera();
    });
    GetGameObject()->SetActive(true);
    // The offset is taken from the target known now, so addShadowCaster has to come before
    // trackMoving.
    if (km::GameObject* target = m_target.Get())
        m_localTargetPosition = GetTransform().InverseTransformPoint(target->GetTransform().GetPosition());
    m_followTarget = true;
}

void ShadowProjector::AdjustLightCamera() {
    km::Camera* cam = _lightCamera.Get();
    if (!cam) return;
    km::Bounds box;  // zero size at the world origin
    for (const auto& r : CasterTarget)
        if (const km::Renderer* renderer = r.Get()) box.Encapsulate(renderer->GetBounds());
    // The size is a full extent, so the offset counts twice: with boundsOffset 1 a width of 4
    // becomes 6, one unit more on each side.
    box.size += glm::vec3(boundsOffset * 2.0f);
    Assets::Script::Utils::ShadowUtils::SetLightCamera(box, *cam);
    // The projector must cover the same volume as the camera, or the texture would land at a
    // different scale from the one it was rendered at.
    if (km::Projector* p = _projector.Get()) {
        p->aspectRatio = cam->Aspect();
        p->orthographicSize = cam->orthographicSize;
        p->nearClipPlane = cam->nearClipPlane;
        p->farClipPlane = cam->farClipPlane;
    }
}

void ShadowProjector::LateUpdate() {
    if (!m_followTarget) return;
    km::GameObject* target = m_target.Get();
    if (!target) return;
    // This is where the target would be had it kept its place relative to the object. If that is
    // (1, 0, 0) and the target is at (3, 0, 0), the difference is (2, 0, 0).
    const glm::vec3 kept = GetTransform().TransformPoint(m_localTargetPosition);
    GetTransform().Translate(target->GetTransform().GetPosition() - kept);
}

KM_COMPONENT(ShadowProjector, "ShadowProjector", km::Field("_lightCamera", &ShadowProjector::_lightCamera),
             km::Field("boundsOffset", &ShadowProjector::boundsOffset));
