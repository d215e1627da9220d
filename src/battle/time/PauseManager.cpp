/*
 * Turns a click on the pause button into a quit notification, with the button resolved and bound
 * in Start.
 */
#include "battle/time/PauseManager.h"

#include "engine/content/ComponentRegistry.h"
#include "frame/mvc/Notifications.h"
#include "frame/mvc/OrvexFacade.h"

void PauseManager::QuitGame() {
    OrvexFacade::Instance().SendNotification(Notify::kQuit);
}

void PauseManager::Start() {
    if (!btn.Get())
        if (km::Button* own = GetGameObject()->GetComponent<km::Button>())
            btn = own->GetHandleAs<km::Button>();
    // The callback keeps a handle instead of `this`, so a click after the component is gone does
    // nothing.
    const km::Handle<PauseManager> self = GetHandleAs<PauseManager>();
    if (km::Button* b = btn.Get())
        b->OnClick().Add([self] {
            if (PauseManager* p = self.Get()) p->QuitGame();
        });
}

KM_COMPONENT(PauseManager, "PauseManager", km::Field("btn", &PauseManager::btn));
