#include "weapons/BackpackPanelMgr.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

void BackpackPanelMgr::Awake() {
    const km::Handle<BackpackPanelMgr> me = GetHandleAs<BackpackPanelMgr>();
    if (km::Button* b = btnClose.Get())
        b->OnClick().Add([me] {
            if (BackpackPanelMgr* p = me.Get()) p->OnClickClose();
        });
}

void BackpackPanelMgr::OnClickClose() {
    km::GameObject::Destroy(GetGameObject());
}

KM_COMPONENT(BackpackPanelMgr, "BackpackPanelMgr", km::Field("btnClose", &BackpackPanelMgr::btnClose));
