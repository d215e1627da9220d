/*
 * Links a target to its pip life bar: Init creates the bar, OnBeingHit forwards hits to it, and
 * LateUpdate keeps it near the target and turned like the camera. The bar has no parent, so it
 * does not move with the target by itself and has to be placed again each frame. Until Init has
 * found a HaemalStrandInfo, the other two methods do nothing.
 */
#include "targets/lifebars/RoleHaemalStrandCtrl.h"

#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/scene/Transform.h"
#include "frame/res/ResLoaderMgr.h"
#include "targets/lifebars/HaemalStrandInfo.h"

KM_COMPONENT(RoleHaemalStrandCtrl, "RoleHaemalStrandCtrl",
             km::Field("haemalStrandPos", &RoleHaemalStrandCtrl::haemalStrandPos),
             km::Field("bonePoint", &RoleHaemalStrandCtrl::bonePoint));

void RoleHaemalStrandCtrl::Init(int32_t life) {
    using Qel::Loader::ResCacheMode;
    auto tmpl = std::dynamic_pointer_cast<const km::Template>(Qel::Loader::ResLoaderMgr::Instance().Load(
        path, "", ResCacheMode::No_Cache | ResCacheMode::Template));
    km::GameObject* bar = tmpl ? km::Instantiate(*tmpl, nullptr) : nullptr;
    if (bar) {
        hPTrans = bar->GetHandle();
        const km::Transform& t = bar->GetTransform();
        if (t.GetChildCount() > 0)
            if (auto* info = t.GetChild(0)->GetGameObject()->GetComponent<HaemalStrandInfo>()) {
                // This handle is the link the other methods use; hPTrans keeps the root of the
                // bar, while LateUpdate moves the first child.
                haemalStrandInfo = info->GetHandleAs<HaemalStrandInfo>();
                info->OnInit(life);
            }
    }
    // The camera is looked up once, here, so one that appears later is not picked up.
    if (km::GameObject* trackor = km::GameObject::Find("Trackor"))
        if (auto* cam = trackor->GetComponent<km::Camera>()) mCamera = cam->GetHandleAs<km::Camera>();
}

void RoleHaemalStrandCtrl::OnBeingHit(int32_t mCurrHp) {
    if (HaemalStrandInfo* info = haemalStrandInfo.Get()) info->OnBeingHit(mCurrHp);
}

void RoleHaemalStrandCtrl::LateUpdate() {
    HaemalStrandInfo* info = haemalStrandInfo.Get();
    if (!info) return;
    const km::GameObject* posAnchor = haemalStrandPos.Get();
    const km::GameObject* bone = bonePoint.Get();
    const glm::vec3 p = posAnchor ? posAnchor->GetTransform().GetPosition() : GetTransform().GetPosition();
    const glm::vec3 b = bone ? bone->GetTransform().GetPosition() : GetTransform().GetPosition();
    km::Transform& t = info->GetTransform();
    // Height comes from the bone and the other axes from the anchor: an anchor at (4, 1, 7) and a
    // bone at height 3 give (3.5, 5, 7). This also runs while the bar is hidden, so it is already
    // in place when a hit shows it.
    t.SetPosition(glm::vec3(p.x - 0.5f, b.y + 2.0f, p.z));
    if (const km::Camera* cam = mCamera.Get()) t.SetRotation(cam->GetTransform().GetRotation());
}
