/*
 * Writes the cancel labels once at start and switches the hint object for the pointer handlers; a
 * handle that gives no object is skipped, so a layout may leave some of the labels unset.
 */
#include "shooting/hud/CancelShootCtrl.h"

#include "engine/content/ComponentRegistry.h"
#include "frame/startup/Global.h"

void CancelShootCtrl::Start() {
    const char* text = Global::isCnVersion() ? "取消" : "CANCEL";
    for (const auto* h : {&cancelAndroid, &cancelIOS, &cancelTipsTxt})
        if (km::Text* t = h->Get()) t->SetText(text);
}

void CancelShootCtrl::ShowTips(bool show) {
    if (km::GameObject* tips = cancelTips.Get()) tips->SetActive(show);
}

KM_COMPONENT(CancelShootCtrl, "CancelShootCtrl", km::Field("cancelAndroid", &CancelShootCtrl::cancelAndroid),
             km::Field("cancelIOS", &CancelShootCtrl::cancelIOS),
             km::Field("cancelTips", &CancelShootCtrl::cancelTips),
             km::Field("cancelTipsTxt", &CancelShootCtrl::cancelTipsTxt));
