/*
 * Registers OnBtnEnter by name so that a template can call it, and forwards the press through a
 * handle that is read again each time.
 */
#include "ui/widgets/BtnEnterEvent.h"

#include "engine/content/ComponentRegistry.h"
#include "menu/GameMainMenu.h"

void BtnEnterEvent::OnBtnEnter() {
    if (GameEnterCtrl* ctrl = gameEnterCtrl.Get()) ctrl->OnEnter();
}

KM_COMPONENT(BtnEnterEvent, "BtnEnterEvent", km::Field("gameEnterCtrl", &BtnEnterEvent::gameEnterCtrl),
             km::Op("OnBtnEnter", &BtnEnterEvent::OnBtnEnter));
