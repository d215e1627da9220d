/*
 * Leaves short-lived copies of skinned meshes behind a moving rig. GhostEffect::Update keeps the
 * interval and calls MakeImage for each source mesh, which takes an object from the shared pool or
 * builds one and bakes the current pose into it. The image's AlphaAnim then counts down its life
 * and puts the object back in the pool, which closes the cycle. GhostEffectCtrl, whose Awake is
 * defined here too, connects the swing events to the show flag.
 */
#include "ui/effects/GhostEffect.h"

#include <algorithm>
#include <memory>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Resettable.h"
#include "engine/events/Messenger.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Shader.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "ui/effects/GhostEffectCtrl.h"
#include "ui/effects/MoveArmTrailCtrl.h"

namespace {
// The pool and the count of objects made sit in one resettable state, so they are reset together.
struct GhostState {
    GhostEffect::ObjPool pool;
    int made = 0;
};
GhostState& State() {
    static km::Resettable<GhostState> s("GhostEffect::ObjPool", km::ResetLayer::Game);
    return *s;
}
}  // namespace

GhostEffect::ObjPool& GhostEffect::ObjPool::Instance() {
    return State().pool;
}

// Hands out the object that has waited longest. Each handle is erased before it is tested, so
// those of destroyed objects drop out of the list on the way.
km::GameObject* GhostEffect::ObjPool::TackOut(const std::string& name) {
    auto it = std::find_if(lists_.begin(), lists_.end(), [&](const auto& l) { return l.first == name; });
    if (it == lists_.end()) {
        lists_.emplace_back(name, std::vector<km::Handle<km::GameObject>>{});
        return nullptr;
    }
    auto& list = it->second;
    while (!list.empty()) {
        km::GameObject* o = list.front().Get();
        list.erase(list.begin());
        if (o) return o;
    }
    return nullptr;
}

// Does not check for duplicates: an object must be added once per use, or two images could be
// given the same one.
void GhostEffect::ObjPool::Add(const std::string& name, km::GameObject* o) {
    if (!o) return;
    auto it = std::find_if(lists_.begin(), lists_.end(), [&](const auto& l) { return l.first == name; });
    if (it == lists_.end()) {
        lists_.emplace_back(name, std::vector<km::Handle<km::GameObject>>{});
        it = std::prev(lists_.end());
    }
    it->second.push_back(o->GetHandle());
}

size_t GhostEffect::ObjPool::Count(const std::string& name) const {
    for (const auto& [n, list] : lists_)
        if (n == name) return list.size();
    return 0;
}

int GhostEffect::MadeCount() {
    return State().made;
}

// Runs on every reuse as well, which is what restarts the timer of a pooled image.
void GhostEffect::AlphaAnim::OnEnable() {
    km::Renderer* r = GetGameObject()->GetComponent<km::Renderer>();
    if (km::Material* m = r ? r->GetMaterial() : nullptr) {
        m->SetShader(km::Shader::Find(kShader));
        m->SetFloat("_IsPlay", 1.0f);
        // The colour's alpha runs from 0 to 1, so the default 50 becomes 50 / 255, about 0.196.
        m->SetColor("_MainTexColor", {1.0f, 1.0f, 1.0f, alphaValue / 255.0f});
        m->SetFloat("_MainTexMultiply", 3.21f);
        m->SetTexture("_MainTex", kMaskTexture);
    }
    timer = 0.0f;
}

void GhostEffect::AlphaAnim::Update() {
    timer += static_cast<float>(km::Time::DeltaTime());
    if (timer > rate) {
        // Deactivated before it is pooled, so that the SetActive(true) in MakeImage is a real
        // change and brings OnEnable.
        GetGameObject()->SetActive(false);
        ObjPool::Instance().Add(kPoolName, GetGameObject());
    }
}

// The meshes are collected once, so a renderer added to the rig later gives no images, while a
// destroyed one is skipped in Update through its handle. `createRate` is also read only here.
void GhostEffect::Start() {
    std::vector<km::SkinnedMeshRenderer*> found;
    GetGameObject()->GetComponentsInChildren(found, true);
    skinMesh.clear();
    for (km::SkinnedMeshRenderer* s : found)
        skinMesh.push_back(s->GetHandleAs<km::SkinnedMeshRenderer>());
    rate = createRate;
}

void GhostEffect::Update() {
    if (!showFlag) {
        time = rate;
        return;
    }
    time += static_cast<float>(km::Time::DeltaTime());
    if (time < rate) return;
    // The excess over `rate` is dropped and not carried over. At a rate of 0.08 a frame of 0.2 s
    // still gives one image per mesh, not two.
    time = 0.0f;
    for (const auto& s : skinMesh)
        if (km::SkinnedMeshRenderer* source = s.Get()) MakeImage(*source);
}

void GhostEffect::MakeImage(km::SkinnedMeshRenderer& source) {
    km::GameObject* image = ObjPool::Instance().TackOut(kPoolName);
    if (image) {
        // A reused image keeps the material, layer, alpha and life it was made with; only its pose
        // and placement are renewed below.
        image->SetActive(true);
    } else {
        image = km::GameObject::Create("SkinMesh");
        km::SceneManager::KeepAcrossLoads(image);
        image->AddComponent<km::MeshFilter>();
        auto* renderer = image->AddComponent<km::MeshRenderer>();
        const km::MaterialRef& mat = source.GetSharedMaterial();
        // The material is copied because AlphaAnim changes its shader and colours, which must not
        // show on the source mesh.
        renderer->SetSharedMaterial(mat ? std::make_shared<km::Material>(*mat)
                                        : std::make_shared<km::Material>());
        // Added after the renderer has its material, since AlphaAnim's OnEnable looks for that
        // material to set it up.
        auto* anim = image->AddComponent<AlphaAnim>();
        anim->SetAlphaValue(alphaValue);
        anim->SetRate(continueTime);
        image->SetLayer(GetGameObject()->GetLayer());
        ++State().made;
    }
    // Baking freezes the pose of this moment, so the image stays as it is while the rig moves on.
    if (auto* filter = image->GetComponent<km::MeshFilter>()) source.BakeMesh(*filter->GetMesh());
    km::Transform& t = image->GetTransform();
    t.SetPosition(source.GetTransform().GetPosition());
    t.SetRotation(source.GetTransform().GetRotation());
}

void GhostEffectCtrl::Awake() {
    km::Messenger::MarkAsPermanent(MoveArmTrailCtrl::kBegin);
    km::Messenger::MarkAsPermanent(MoveArmTrailCtrl::kStop);
    // The listeners capture a handle and read `ghostEffect` at each event, so the effect may be
    // assigned or replaced after Awake.
    const km::Handle<GhostEffectCtrl> me = GetHandleAs<GhostEffectCtrl>();
    begin_ = km::Subscription(km::Messenger::AddListener(MoveArmTrailCtrl::kBegin, [me] {
        GhostEffectCtrl* c = me.Get();
        if (GhostEffect* g = c ? c->ghostEffect.Get() : nullptr) g->BeginEffect();
    }));
    stop_ = km::Subscription(km::Messenger::AddListener(MoveArmTrailCtrl::kStop, [me] {
        GhostEffectCtrl* c = me.Get();
        if (GhostEffect* g = c ? c->ghostEffect.Get() : nullptr) g->StopEffect();
    }));
}

KM_COMPONENT(GhostEffect, "GhostEffect", km::Field("createRate", &GhostEffect::createRate),
             km::Field("continueTime", &GhostEffect::continueTime),
             km::Field("alphaValue", &GhostEffect::alphaValue));
KM_COMPONENT(GhostEffect::AlphaAnim, "GhostEffect.AlphaAnim");
KM_COMPONENT(GhostEffectCtrl, "GhostEffectCtrl", km::Field("ghostEffect", &GhostEffectCtrl::ghostEffect));
