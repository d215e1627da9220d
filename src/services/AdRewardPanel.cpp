#include "services/AdRewardPanel.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "frame/startup/MenuEntry.h"

void AdRewardPanel::Awake() {
    const km::Handle<AdRewardPanel> me = GetHandleAs<AdRewardPanel>();
    if (km::Button* b = btnClose.Get())
        b->OnClick().Add([me] {
            if (AdRewardPanel* p = me.Get()) p->OnClickClose();
        });
}

void AdRewardPanel::OnShow(int32_t weapon) {
    weaponId = weapon < 0 ? -1 : weapon;
}

void AdRewardPanel::OnClickClose() {
    // Opened in the menu scene, the screen went in place of the menu root: build it again.
    if (Game::InMenuScene()) Game::OpenMenuRoot();
    km::GameObject::Destroy(GetGameObject());
}

KM_COMPONENT(AdRewardPanel, "AdRewardPanel", km::Field("btnClose", &AdRewardPanel::btnClose));
