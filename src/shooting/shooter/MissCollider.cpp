/*
 * Creates the miss object on first demand, remembers it by handle and sets it at a distance along
 * its parent's z axis. Callers get the object from ctorOne and then place it with SetEnvs.
 */
#include "shooting/shooter/MissCollider.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/scene/Transform.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/res/ResourcePaths.h"

namespace {

constexpr std::string_view kTemplate = ResourcePaths::MissingFire;

km::Handle<km::GameObject>& Kept() {
    // A local static is built on the first call, so it does not depend on the order in which other
    // files' globals are built.
    static km::Resettable<km::Handle<km::GameObject>> go("MissCollider._go", km::ResetLayer::Game);
    return *go;
}

}  // namespace

MissCollider* MissCollider::ctorOne() {
    if (km::GameObject* kept = Kept().Get())
        if (MissCollider* miss = kept->GetComponent<MissCollider>()) return miss;
    const auto asset = Qel::Loader::ResLoaderMgr::Instance().Load(std::string(kTemplate), "",
                                                                  Qel::Loader::ResCacheMode::Template);
    const auto tmpl = std::dynamic_pointer_cast<const km::Template>(asset);
    km::GameObject* obj = tmpl ? km::Instantiate(*tmpl) : nullptr;
    MissCollider* miss = obj ? obj->GetComponent<MissCollider>() : nullptr;
    if (!miss) {
        km::Log::Errorf("MissCollider: {} did not give a miss object", kTemplate);
        // Without this the useless instance would stay in the scene. Kept() is not updated on
        // failure, so the next call tries again.
        if (obj) km::GameObject::Destroy(obj);
        return nullptr;
    }
    Kept() = obj->GetHandle();
    return miss;
}

void MissCollider::SetEnvs(float distace, float add_value, km::Transform* parent) {
    km::Transform& t = GetTransform();
    // Read before the parent changes. A local position of (2, 3, 40) with distace 50 and add_value
    // 5 becomes (2, 3, 55).
    const glm::vec3 local = t.GetLocalPosition();
    t.SetParent(parent, false);
    t.SetLocalPosition({local.x, local.y, distace + add_value});
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void MissCollider::Awake() {
    trans = GetGameObject()->GetHandle();
}

KM_COMPONENT(MissCollider, "MissCollider");
