/*
 * Wires the back button to Back, which opens the menu root before destroying this screen.
 */
#include "services/AdBlockPanel.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "frame/startup/MenuEntry.h"

void AdBlockPanel::Start() {
    // The listener holds a handle rather than this, so a click that outlives the panel finds null
    // and does nothing.
    const km::Handle<AdBlockPanel> me = GetHandleAs<AdBlockPanel>();
    if (km::Button* b = btn_Back.Get())
        b->OnClick().Add([me] {
            if (AdBlockPanel* p = me.Get()) p->Back();
        });
}

void AdBlockPanel::Back() {
    Game::OpenMenuRoot();
    km::GameObject::Destroy(GetGameObject());
}

KM_COMPONENT(AdBlockPanel, "AdBlockPanel", km::Field("btn_Back", &AdBlockPanel::btn_Back),
             km::Op("Back", &AdBlockPanel::Back));
