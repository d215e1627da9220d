#include "weapons/BackpackPanelMgr.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "frame/startup/MenuEntry.h"

void BackpackPanelMgr::Awake() {
    const km::Handle<BackpackPanelMgr> me = GetHandleAs<BackpackPanelMgr>();
    if (km::Button* b = btnClose.Get())
        b->OnClick().Add([me] {
            if (BackpackPanelMgr* p = me.Get()) p->OnClickClose();
        });
}

void BackpackPanelMgr::OnClickClose() {
    // Opened in the menu scene, the screen went in place of the menu root: build it again.
    if (Game::InMenuScene()) Game::OpenMenuRoot();
    km::GameObject::Destroy(GetGameObject());
}

KM_COMPONENT(BackpackPanelMgr, "BackpackPanelMgr", km::Field("btnClose", &BackpackPanelMgr::btnClose));
