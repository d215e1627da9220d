/*
 * Supplies the menu's opening slide, the login panel that gives way to the practice hub, and a
 * helper that repeats a clip. The three components share no state. Work that runs later, on a
 * click or after a delay, holds a handle and looks its target up again, so it ends quietly when
 * the target is gone.
 */
#include "menu/GameMainMenu.h"

#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTweens.h"
#include "frame/async/CorvaneGame.h"
#include "menu/practice/PracticeMainPanel.h"

void GameMainMenu::Inint() {
    // Handles that no longer resolve are skipped, so one missing rectangle does not stop the
    // others from sliding.
    for (const km::Handle<km::RectTransform>& h : ani_Rect)
        if (km::RectTransform* rect = h.Get())
            km::UiTweens::AnchorPos(rect, {0.0f, 0.0f}, kSlide).SetEase(km::Ease::Linear);
}

void GameMainPanel::Awake() {
    if (km::Canvas* canvas = GetGameObject()->GetComponent<km::Canvas>())
        if (km::Camera* main = km::Camera::Main()) canvas->worldCamera = main->GetHandleAs<km::Camera>();
    // The effect is created without a parent, so destroying the panel would not take it along.
    // goFx is kept for OnDestroy to remove it.
    if (FX)
        if (km::GameObject* fx = km::Instantiate(*FX)) goFx = fx->GetHandle();
}

void GameMainPanel::Start() {
    const km::Handle<GameMainPanel> me = GetHandleAs<GameMainPanel>();
    if (km::Button* b = btnLogin.Get())
        b->OnClick().Add([me] {
            if (GameMainPanel* p = me.Get()) p->OnLogin();
        });
}

void GameMainPanel::OnLogin() {
    if (PracticeMainPanel* hub = praMainPanel.Get()) hub->GetGameObject()->SetActive(true);
    // Destroying the panel leads to OnDestroy, which removes the effect too.
    km::GameObject::Destroy(GetGameObject());
}

void GameMainPanel::OnDestroy() {
    km::GameObject::Destroy(goFx.Get());
}

void GameEnterCtrl::PlayAni(km::ClipPlayer* animation, const std::string& name, float interval, bool loop) {
    if (!animation) return;
    animation->Play(name);
    if (!loop) return;
    const km::Handle<km::ClipPlayer> player = animation->GetHandleAs<km::ClipPlayer>();
    // Each round schedules just the next one and measures the clip again: a clip of 1.5 s with an
    // interval of 0.5 restarts every 2 s. If the player is gone when the call fires, nothing more
    // is scheduled and the loop ends.
    corvane::Game::DelayedCall(
        [player, name, interval] {
            if (km::ClipPlayer* p = player.Get()) PlayAni(p, name, interval, true);
        },
        animation->GetStateLength(name) + interval);
}

KM_COMPONENT(GameMainMenu, "GameMainMenu", km::Field("ani_Rect", &GameMainMenu::ani_Rect));
KM_COMPONENT(GameMainPanel, "GameMainPanel", km::Field("btnLogin", &GameMainPanel::btnLogin),
             km::Field("FX", &GameMainPanel::FX), km::Field("praMainPanel", &GameMainPanel::praMainPanel),
             km::Op("OnLogin", &GameMainPanel::OnLogin));
KM_COMPONENT(GameEnterCtrl, "GameEnterCtrl", km::Field("btn_Enter", &GameEnterCtrl::btn_Enter),
             km::Field("text", &GameEnterCtrl::text), km::Field("curLevel", &GameEnterCtrl::curLevel),
             km::Field("mAnim", &GameEnterCtrl::mAnim), km::Field("btnUnlockLv", &GameEnterCtrl::btnUnlockLv),
             km::Field("btnShowLv", &GameEnterCtrl::btnShowLv), km::Op("OnEnter", &GameEnterCtrl::OnEnter),
             km::Op("OnLevelEnter", &GameEnterCtrl::OnLevelEnter));
