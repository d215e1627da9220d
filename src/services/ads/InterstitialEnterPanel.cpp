#include "services/ads/InterstitialEnterPanel.h"

#include <utility>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "frame/async/CorvaneGame.h"

void InterstitialEnterPanel::OnInterstitialEnter(std::function<void()> callback) {
    GetGameObject()->SetActive(true);
    float length = 0.0f;
    if (km::ClipPlayer* player = ani.Get()) {
        player->Play(aniName);
        length = player->GetStateLength(aniName);
    }
    corvane::Game::CancelCall(pending_);
    const km::Handle<InterstitialEnterPanel> me = GetHandleAs<InterstitialEnterPanel>();
    pending_ = corvane::Game::DelayedCall(
        [me, callback = std::move(callback)] {
            if (callback) callback();
            if (InterstitialEnterPanel* panel = me.Get()) panel->GetGameObject()->SetActive(false);
        },
        length, this);
}

KM_COMPONENT(InterstitialEnterPanel, "InterstitialEnterPanel", km::Field("ani", &InterstitialEnterPanel::ani),
             km::Field("aniName", &InterstitialEnterPanel::aniName));
