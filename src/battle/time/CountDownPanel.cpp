/*
 * Copies the stamina controller's reports into two texts and one background object. Awake finds
 * the controller, subscribes and keeps the token, each report runs through OnVauleChanged, and
 * OnDestroy unsubscribes with that token.
 */
#include "battle/time/CountDownPanel.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "menu/PhysicalContrl.h"

void CountDownPanel::Awake() {
    km::GameObject* global = km::GameObject::Find("Global");
    PhysicalContrl* ctrl = global ? global->GetComponent<PhysicalContrl>() : nullptr;
    if (!ctrl) {
        km::Log::Error("CountDownPanel: no stamina controller on \"Global\"");
        return;
    }
    mPhyVauleCtrl = ctrl->GetHandleAs<PhysicalContrl>();
    const km::Handle<CountDownPanel> self = GetHandleAs<CountDownPanel>();
    // The callback holds a handle instead of `this`, so a report that comes after the panel is
    // gone does nothing.
    token_ = ctrl->OnChange.Add([self](int32_t value, const std::string& text, bool show) {
        if (CountDownPanel* p = self.Get()) p->OnVauleChanged(value, text, show);
    });
    listening_ = true;
    // Enabled after subscribing, so that a report made while it starts up already reaches this
    // panel.
    ctrl->SetEnabled(true);
}

void CountDownPanel::OnDestroy() {
    // Still false when Awake found no controller; the default token is then not passed to Remove.
    if (!listening_) return;
    listening_ = false;
    if (PhysicalContrl* ctrl = mPhyVauleCtrl.Get()) ctrl->OnChange.Remove(token_);
}

void CountDownPanel::OnVauleChanged(int32_t phyVaule, const std::string& countDown, bool enable) {
    if (km::Text* t = physicalvalVaule.Get()) t->SetText(std::to_string(phyVaule));
    if (km::Text* t = countDownText.Get()) t->SetText(countDown);
    if (km::GameObject* bg = countDownBg.Get()) bg->SetActive(enable);
}

KM_COMPONENT(CountDownPanel, "CountDownPanel",
             km::Field("physicalvalVaule", &CountDownPanel::physicalvalVaule),
             km::Field("countDownText", &CountDownPanel::countDownText),
             km::Field("countDownBg", &CountDownPanel::countDownBg));
