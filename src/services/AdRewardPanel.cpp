#include "services/AdRewardPanel.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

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
    km::GameObject::Destroy(GetGameObject());
}

KM_COMPONENT(AdRewardPanel, "AdRewardPanel", km::Field("btnClose", &AdRewardPanel::btnClose));
