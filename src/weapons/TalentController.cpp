/*
 * Wires the close button to OnClickClose, which takes down the tab bar together with the screen.
 */
#include "weapons/TalentController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "menu/UIBookMarkPanel.h"

void TalentController::Start() {
    const km::Handle<TalentController> me = GetHandleAs<TalentController>();
    if (km::Button* b = btnClose.Get())
        b->OnClick().Add([me] {
            if (TalentController* c = me.Get()) c->OnClickClose();
        });
}

void TalentController::SetBookMarkPanel(UIBookMarkPanel* bar) {
    // A null bar is kept as an empty handle, so closing then destroys only the screen.
    bookMarkPanel = bar ? bar->GetHandleAs<UIBookMarkPanel>() : km::Handle<UIBookMarkPanel>();
}

void TalentController::OnClickClose() {
    // The handle is resolved at the press, so a bar destroyed earlier is skipped.
    if (UIBookMarkPanel* bar = bookMarkPanel.Get()) km::GameObject::Destroy(bar->GetGameObject());
    km::GameObject::Destroy(GetGameObject());
}

KM_COMPONENT(TalentController, "TalentController", km::Field("btnClose", &TalentController::btnClose),
             km::Op("OnClickClose", &TalentController::OnClickClose));
