/*
 * Spawns objects and self-removing effects from templates, converts points between world and
 * canvas, and does ground-plane geometry in x and z. The name-based creators load a template first
 * and then use the template-based ones, which set the local scale to 1. Both PlayEffect forms end
 * in StartEffect, which starts the particles and schedules the destruction. Failures come back as
 * null, 0 or a zero vector, and a zero vector can also be a genuine canvas result.
 */
#include "frame/util/TarvoUtils.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ClipPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/schedule/Timers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"

#include <algorithm>

namespace tarvo {

std::vector<glm::vec3> Utils::GetRectangle(const glm::vec3& center, const glm::vec2& centerOffset,
                                           const glm::vec2& size) {
    // The 2D offset and size lie on the ground, so their y acts along z. Center (10, 5, 20),
    // offset (1, 2) and size (4, 6) give x from 9 to 13 and z from 19 to 25.
    const float cx = center.x + centerOffset.x;
    const float cz = center.z + centerOffset.y;
    const float hx = size.x * 0.5f;
    const float hz = size.y * 0.5f;
    return {{cx + hx, 0.0f, cz + hz},
            {cx + hx, 0.0f, cz - hz},
            {cx - hx, 0.0f, cz - hz},
            {cx - hx, 0.0f, cz + hz}};
}

bool Utils::IsPointInPolygon(const glm::vec3& point, const std::vector<glm::vec3>& vertexs) {
    int left = 0;
    int right = 0;
    const size_t n = vertexs.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3& a = vertexs[i];
        // The modulo joins the last vertex back to the first, so the list must not need a repeated
        // closing vertex.
        const glm::vec3& b = vertexs[(i + 1) % n];
        const float lo = std::min(a.z, b.z);
        const float hi = std::max(a.z, b.z);
        // The half-open range counts a vertex shared by two rising edges once. It also skips edges
        // of constant z, which keeps the division below from meeting zero.
        if (point.z < lo || point.z >= hi) continue;
        if (a.x == b.x) {
            if (a.x < point.x)
                ++left;
            else if (a.x > point.x)
                ++right;
            continue;
        }
        // Interpolates the edge's x at the point's z: from (0, 0) to (4, 8) in x and z, a point at
        // z = 2 gives 0 + 2 * 4 / 8 = 1.
        const float x = a.x + (point.z - a.z) * (b.x - a.x) / (b.z - a.z);
        if (x > point.x)
            ++right;
        else if (x < point.x)
            ++left;
    }
    // The counts can differ in parity only when a crossing falls exactly on the point. In a square
    // from 0 to 2 on both axes, the point (0, 1) has left 0 and right 1, so that border point is
    // inside.
    return left % 2 == 1 || right % 2 == 1;
}

}  // namespace tarvo

// ---- creation and effects ----

namespace tarvo {
namespace {

// Needs a non-null object; both callers check before calling.
km::GameObject* StartEffect(km::GameObject* obj, float durtion) {
    std::vector<km::ParticleSystem*> systems;
    obj->GetComponentsInChildren<km::ParticleSystem>(systems);
    float duration = durtion;
    for (km::ParticleSystem* ps : systems) {
        ps->Play(false);
        // The longest system wins, with durtion as the lower limit: durtion 2 with systems of 1.5
        // and 3 seconds waits 3.
        duration = std::max(duration, ps->main.duration);
    }
    // The callback holds a handle instead of the pointer because the object may be destroyed
    // before the delay ends.
    const km::Handle<km::GameObject> h = obj->GetHandle();
    km::Timers::DelayedCall(
        [h] {
            if (km::GameObject* o = h.Get()) km::GameObject::Destroy(o);
        },
        duration, obj);
    return obj;
}

}  // namespace

km::GameObject* Utils::CreateGameObject(const TemplateRef& prefab, km::Transform* parent,
                                        const glm::vec3& pos) {
    if (!prefab) {
        km::Log::Error("utils CreateGameObject prefab is null prefab");
        return nullptr;
    }
    km::GameObject* obj = prefab->Instantiate(parent, pos);
    if (obj != nullptr) obj->GetTransform().SetLocalScale(glm::vec3(1.0f));
    return obj;
}

km::GameObject* Utils::CreateGameObjectWithName(std::string_view prefabName, km::Transform* parent,
                                                const glm::vec3& pos) {
    if (prefabName.empty()) {
        km::Log::Errorf("utils CreateGameObject prefabName is empty string:{}", prefabName);
        return nullptr;
    }
    TemplateRef prefab = TemplateLoader::Load(prefabName);
    // Checked here although CreateGameObject checks again, because only this message can carry the
    // name.
    if (!prefab) {
        km::Log::Errorf("utils CreateGameObject prefab is null prefab string:{}", prefabName);
        return nullptr;
    }
    return CreateGameObject(prefab, parent, pos);
}

// Unlike CreateGameObject, a missing template gives null without a log line; the name-based forms
// log in LoadEffect.
km::GameObject* Utils::PlayEffect(const TemplateRef& effect, const glm::vec3& pos, float durtion) {
    if (!effect) return nullptr;
    km::GameObject* obj = effect->Instantiate(nullptr, pos);
    if (obj == nullptr) return nullptr;
    obj->GetTransform().SetLocalScale(glm::vec3(1.0f));
    return StartEffect(obj, durtion);
}

km::GameObject* Utils::PlayEffect(const TemplateRef& effect, km::Transform* effectAttach, float durtion) {
    if (!effect) return nullptr;
    km::GameObject* obj = effect->Instantiate(effectAttach);
    if (obj == nullptr) return nullptr;
    obj->GetTransform().SetLocalScale(glm::vec3(1.0f));
    return StartEffect(obj, durtion);
}

namespace {

TemplateRef LoadEffect(std::string_view effectName) {
    if (effectName.empty()) {
        km::Log::Errorf("utils PlayEffectWithName effectName is empty string:{}", effectName);
        return nullptr;
    }
    TemplateRef effect = TemplateLoader::Load(effectName);
    if (!effect) km::Log::Errorf("utils PlayEffectWithName prefab is null prefab string:{}", effectName);
    return effect;
}

}  // namespace

km::GameObject* Utils::PlayEffectWithName(std::string_view effectName, const glm::vec3& pos, float durtion) {
    TemplateRef effect = LoadEffect(effectName);
    return effect ? PlayEffect(effect, pos, durtion) : nullptr;
}

km::GameObject* Utils::PlayEffectWithName(std::string_view effectName, km::Transform* effectAttach,
                                          float durtion) {
    TemplateRef effect = LoadEffect(effectName);
    return effect ? PlayEffect(effect, effectAttach, durtion) : nullptr;
}

float Utils::GetAnimationLen(km::ClipPlayer* anim) {
    if (anim == nullptr || !anim->GetClip()) return 0.0f;
    return anim->GetClip()->Length();
}

float Utils::GetAnimationLen(km::GameObject* go) {
    // An object without a player passes null to the other overload, which turns it into 0.
    if (go == nullptr || !go->IsAlive()) return 0.0f;
    return GetAnimationLen(go->GetComponent<km::ClipPlayer>());
}

// ---- canvas conversions ----

glm::vec3 Utils::Canvas2World(km::Canvas* canvas, const glm::vec3& pos) {
    km::Camera* main = km::Camera::Main();
    if (canvas == nullptr || main == nullptr) return glm::vec3(0.0f);
    const glm::vec2 screen = km::RectUtility::WorldToScreenPoint(canvas->worldCamera.Get(), pos);
    // Measured along world z, so it equals the distance in front of the camera only when the
    // camera looks along that axis. A camera at z = -10 and a point at z = 5 give 15.
    const float depth = std::abs(main->Position().z - pos.z);
    return main->ScreenToWorldPoint({screen.x, screen.y, depth});
}

glm::vec3 Utils::World2Canvas(km::Canvas* canvas, const glm::vec3& worldPos) {
    km::Camera* main = km::Camera::Main();
    if (canvas == nullptr || main == nullptr) return glm::vec3(0.0f);
    km::RectTransform* rect = km::GetRectTransform(canvas->GetGameObject());
    if (rect == nullptr) return glm::vec3(0.0f);
    const glm::vec3 screen = main->WorldToScreenPoint(worldPos);
    glm::vec2 local(0.0f);
    // The main camera makes the screen point, but the canvas's event camera maps it into the
    // rectangle, so both cameras affect the result.
    if (!km::RectUtility::ScreenPointToLocalPoint(*rect, {screen.x, screen.y}, canvas->GetEventCamera(),
                                                  local))
        return glm::vec3(0.0f);
    return {local.x, local.y, 0.0f};
}

void Utils::AttachCavnvas(km::GameObject* go, bool flag, int /*sortOrder*/) {
    if (go == nullptr || flag) return;
    if (km::Canvas* c = go->GetComponent<km::Canvas>()) km::GameObject::Destroy(c);
}

}  // namespace tarvo
