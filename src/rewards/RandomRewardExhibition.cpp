#include "rewards/RandomRewardExhibition.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

void RandomRewardExhibition::Awake() {
    const km::Handle<RandomRewardExhibition> me = GetHandleAs<RandomRewardExhibition>();
    if (km::Button* b = btn_enter.Get())
        b->OnClick().Add([me] {
            if (RandomRewardExhibition* view = me.Get()) view->OnClickEnter();
        });
    if (km::Button* b = btn_close.Get())
        b->OnClick().Add([me] {
            if (RandomRewardExhibition* view = me.Get()) view->OnClickClose();
        });
}

void RandomRewardExhibition::Show() {
    GetGameObject()->SetActive(true);
}

void RandomRewardExhibition::OnClickEnter() {
    if (onEnter) onEnter();
}

void RandomRewardExhibition::OnClickClose() {
    if (onClose) onClose();
}

KM_COMPONENT(RandomRewardExhibition, "RandomRewardExhibition",
             km::Field("btn_enter", &RandomRewardExhibition::btn_enter),
             km::Field("btn_close", &RandomRewardExhibition::btn_close),
             km::Op("OnClickEnter", &RandomRewardExhibition::OnClickEnter),
             km::Op("OnClickClose", &RandomRewardExhibition::OnClickClose));
