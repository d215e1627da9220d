/*
 * Holds four independent scene helpers and a marker, which share no state. Two of them adjust a
 * material once at start, one renders a cube map on request, and one copies a rotation every
 * frame.
 */
#include "ui/effects/SceneEffects.h"

#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

void FantasiticSkyBox::Start() {
    if (const km::MaterialRef& sky = km::RenderSettings::GetSkybox()) sky->EnableKeyword(kKeyword);
}

void RefreshShader::Start() {
    km::Renderer* r = GetGameObject()->GetComponent<km::Renderer>();
    const km::MaterialRef& m = r ? r->GetSharedMaterial() : km::MaterialRef();
    if (!m || !m->GetShader()) return;
    m->SetShader(km::Shader::Find(m->GetShader()->Name()));
}

void RenderToCubeMap::renderToCubemap() {
    km::GameObject* target = Target.Get();
    // Target can come from the registered fields, but newOne is not among them, so code has to
    // assign it before this call.
    if (!target || !newOne) return;
    km::GameObject* go = km::GameObject::Create(kCameraName);
    go->GetTransform().SetPosition(target->GetTransform().GetPosition());
    if (km::Camera* cam = go->AddComponent<km::Camera>()) cam->RenderToCubemap(*newOne);
    // Runs even when no camera could be added, so the helper object does not outlive the call.
    km::GameObject::DestroyImmediate(go);
}

void FollowRotation::Update() {
    // The rotation is copied whole, with no offset kept from the start.
    if (km::GameObject* t = target.Get()) GetTransform().SetRotation(t->GetTransform().GetRotation());
}

KM_COMPONENT(FantasiticSkyBox, "FantasiticSkyBox");
KM_COMPONENT(RefreshShader, "RefreshShader");
KM_COMPONENT(RenderToCubeMap, "RenderToCubeMap", km::Field("Target", &RenderToCubeMap::Target));
KM_COMPONENT(FollowRotation, "FollowRotation", km::Field("target", &FollowRotation::target));
KM_COMPONENT(MirrorReflection, "MirrorReflection");
