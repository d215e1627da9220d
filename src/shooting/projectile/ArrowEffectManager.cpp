/*
 * Keeps one ready-made effect per arrow state, so that playing one needs no loading.
 * preLoadWhenArrowOK fills the cache, playArrowFx and stopArrowFx look effects up through cached,
 * and ClearAll empties it. The cache holds handles, which read as null once their object is gone.
 */
#include "shooting/projectile/ArrowEffectManager.h"

#include <memory>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/res/ResourcePaths.h"
#include "shooting/projectile/ArrowFxDelay.h"

std::string_view ArrowStateName(ArrowState state) {
    switch (state) {
        case ArrowState::fly:
            return "fly";
        case ArrowState::hit:
            return "hit";
    }
    return "?";
}

const std::map<ArrowState, std::string_view>& ArrowEffectManager::arrowFxPath() {
    static const std::map<ArrowState, std::string_view> paths{
        {ArrowState::fly, ResourcePaths::ArrowEffectTrail},
        {ArrowState::hit, ResourcePaths::ArrowEffectTrail}};
    return paths;
}

void ArrowEffectManager::preLoadWhenArrowOK() {
    if (isPreloadFinshed_) return;
    using Qel::Loader::ResCacheMode;
    // The states share a path, yet each gets its own instance, so stopping one does not stop the
    // other.
    for (const auto& [state, path] : arrowFxPath()) {
        const auto tmpl =
            std::dynamic_pointer_cast<const km::Template>(Qel::Loader::ResLoaderMgr::Instance().Load(
                std::string(path), "", ResCacheMode::No_Cache | ResCacheMode::Template));
        km::GameObject* obj = tmpl ? km::Instantiate(*tmpl) : nullptr;
        if (!obj) continue;
        DelayDisable* fx = obj->GetComponent<ArrowFxDelay>();
        if (!fx) fx = obj->GetComponent<DelayDisable>();
        if (!fx) {
            km::GameObject::Destroy(obj);
            continue;
        }
        // The instance is stopped before it is kept, so that it does not show until playArrowFx
        // asks for it.
        fx->StopEff();
        arrowFxCached_[state] = fx->GetHandleAs<DelayDisable>();
    }
    // The flag is set even when a state failed to load, so that state is not tried again until
    // ClearAll.
    isPreloadFinshed_ = true;
}

DelayDisable* ArrowEffectManager::cached(ArrowState state) const {
    const auto it = arrowFxCached_.find(state);
    return it == arrowFxCached_.end() ? nullptr : it->second.Get();
}

void ArrowEffectManager::playArrowFx(ArrowState state, km::Transform* parent, const glm::vec3& offset) {
    DelayDisable* fx = cached(state);
    if (!fx) {
        km::Log::Errorf("playArrowFx arrowFxCached is not has DelayDisable state={}", ArrowStateName(state));
        return;
    }
    // Only an ArrowFxDelay is attached and started; a plain DelayDisable is not played here,
    // though for fly it is still turned.
    if (auto* trail = dynamic_cast<ArrowFxDelay*>(fx)) trail->PlayEff(parent);
    if (state == ArrowState::fly) {
        km::Transform& t = fx->GetTransform();
        // This is the identity rotation, as glm takes w first. The turn follows the attachment
        // because LookAt works on the effect's placement under its new parent.
        t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        t.LookAt(-offset);
    }
}

void ArrowEffectManager::stopArrowFx(ArrowState state) {
    if (DelayDisable* fx = cached(state)) fx->StopEff();
}

void ArrowEffectManager::ClearAll() {
    for (const auto& [state, h] : arrowFxCached_)
        if (DelayDisable* fx = h.Get()) km::GameObject::Destroy(fx->GetGameObject());
    arrowFxCached_.clear();
    isPreloadFinshed_ = false;
}
