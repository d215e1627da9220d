/*
 * Shows a short notice, then runs the caller's action and hides the notice after a delay taken
 * from an animation clip.
 */
#include "services/ads/InterstitialEnterPanel.h"

#include <utility>

#include "engine/content/ComponentRegistry.h"
#include "frame/async/CorvaneGame.h"

void InterstitialEnterPanel::OnInterstitialEnter(std::function<void()> callBack) {
    if (km::Text* text = tipWords.Get()) text->SetText(kTipText);
    if (km::GameObject* shown = node.Get()) shown->SetActive(true);
    const km::ClipPlayer* player = mAnimation.Get();
    // Without a clip player the delay is 0.
    const float length = player ? player->GetStateLength(kClipName) : 0.0f;
    // A replaced call is dropped together with its callback, which is not run early.
    corvane::Game::CancelCall(pending_);
    const km::Handle<InterstitialEnterPanel> me = GetHandleAs<InterstitialEnterPanel>();
    pending_ = corvane::Game::DelayedCall(
        [me, callBack = std::move(callBack)] {
            // The callback runs even when the panel is gone. The panel is looked up afterwards,
            // since the callback may have removed it.
            if (callBack) callBack();
            if (InterstitialEnterPanel* panel = me.Get())
                if (km::GameObject* shown = panel->node.Get()) shown->SetActive(false);
        },
        length, this);
}

KM_COMPONENT(InterstitialEnterPanel, "InterstitialEnterPanel",
             km::Field("mAnimation", &InterstitialEnterPanel::mAnimation),
             km::Field("tipWords", &InterstitialEnterPanel::tipWords),
             km::Field("node", &InterstitialEnterPanel::node));
