/*
 * Carries the splash panel from waiting for data to loading a battle. Once the data is ready,
 * showLogin schedules delayTakePlace, which calls LoginBtn itself, so the battle starts without a
 * tap. The button's click ends in the same LoginBtn, and btnEnabled and battleRequested_ decide
 * there whether a press counts. JumpToBattle then records the run and loads the field.
 */
#include "frame/startup/SplashView.h"

#include "battle/StaticObjectManager.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/DelayedCalls.h"
#include "engine/content/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/schedule/Routine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "frame/core/Core.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/Global.h"
#include "frame/startup/SplashMediator.h"
#include "menu/LevelSelecter.h"
#include "services/ads/store/IAPManager.h"
#include "services/bridge/GMSExt.h"
#include "ui/UIManager.h"

using QelCore::Core;

namespace {

Qel::Data::PlayerProxy* Progress() {
    return Core::DCore ? Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
}

// Checks once a frame until the framework has finished starting. The handle is taken by value, so
// the coroutine keeps its own copy across the waits, and a view destroyed meanwhile is simply
// skipped.
km::Routine WaitForFramework(km::Handle<SplashView> view) {
    while (Core::phase != Core::Init_Phase::phase_finish)
        co_await km::WaitFrames{1};
    if (SplashView* v = view.Get()) SplashMediator::DataReady(v);
}

}  // namespace

void SplashView::Awake() {
    // The click action captures a handle instead of `this`, so a click after the view is gone does
    // nothing.
    const km::Handle<SplashView> me = GetHandleAs<SplashView>();
    if (km::Button* b = btn.Get())
        b->OnClick().Add([me] {
            if (SplashView* v = me.Get()) v->LoginBtn();
        });
    if (km::Canvas* canvas = GetGameObject()->GetComponent<km::Canvas>())
        if (km::Camera* cam = km::Camera::Main()) canvas->worldCamera = cam->GetHandleAs<km::Camera>();
    if (km::GameObject* l = loading.Get()) l->SetActive(true);
    // This is also a document field; a true left in it would make InitQuitView build nothing.
    createdQuitView = false;
    if (FX) km::Instantiate(*FX);
}

void SplashView::Start() {
    if (km::Button* b = btn.Get()) b->interactable = false;
}

void SplashView::OnDestroy() {}

void SplashView::showLogin() {
    km::DelayedCalls::Invoke(*this, "delayTakePlace", 1.0);
    InitQuitView();
}

void SplashView::InitQuitView() {
    if (createdQuitView) return;
    // Set before the loop, so a second showLogin adds no duplicates, and a template that yields no
    // object is not tried again.
    createdQuitView = true;
    for (std::string_view path : {ResourcePaths::QuitRootPaneNew, ResourcePaths::LoadingRoot})
        if (km::GameObject* obj = UnPackTemplates::Instantiate(std::string(path)))
            km::SceneManager::KeepAcrossLoads(obj);
}

void SplashView::delayTakePlace() {
    // The press comes before the button is made interactable, so once it has gone through, later
    // taps stop at battleRequested_.
    LoginBtn();
    if (km::Button* b = btn.Get()) {
        b->GetGameObject()->SetActive(true);
        b->interactable = true;
    }
    if (km::GameObject* l = loading.Get()) l->SetActive(false);
    if (km::Image* e = enter.Get()) {
        e->SetEnabled(true);
        km::GameObject* label = e->GetGameObject();
        // A single pulse, one step after the other: up to 1.3 over 0.25, back to 1.0 over 0.1,
        // 0.35 in total.
        km::TweenHandle s = km::Tweens::Sequence();
        s.Append(km::Tweens::Scale(label, glm::vec3(1.3f), 0.25).SetEase(km::Ease::Linear))
            .Append(km::Tweens::Scale(label, glm::vec3(1.0f), 0.1).SetEase(km::Ease::Linear));
    }
}

void SplashView::LoginBtn() {
    if (!btnEnabled) return;
    // The ready path and "cred" may both enable the start, and the start button stays enabled
    // while the battle loads: only the first press starts a battle.
    if (battleRequested_) return;
    battleRequested_ = true;
    bool isFirst = false;
    corvane::Player& player = corvane::Player::instance();
    Qel::Data::PlayerProxy* proxy = Progress();
    // Both records must agree: a player flagged as new but with maxlevel 3 is not treated as
    // first, nor is one whose progress proxy is missing.
    if (player.IsFirstLogin() && proxy && proxy->maxlevel() == 0) {
        player.OnFirstLogin();
        GMSExt::LogFirstLogin();
        isFirst = true;
    }
    JumpToBattle(isFirst);
    Global::ReplacementOfmonetarySystem();
    UIManager::HandleTempCurrency();
    IAPManager::Init();
    IAPManager::SetOnSkusQueryRespond(UIManager::CheckGiftPack);
}

// Without a proxy the level counts as 0, so field 1 is loaded but no run is created. With maxlevel
// 6 both the run and the field use 7; on a first login maxlevel is 0, so the field is 1, the same
// level that currLevel is given.
void SplashView::JumpToBattle(bool isFirst) {
    Qel::Data::PlayerProxy* proxy = Progress();
    const int maxlevel = proxy ? proxy->maxlevel() : 0;
    if (isFirst) {
        Global::currLevel(1);
        LevelSelecter::ShowLevelSelecter();
    }
    if (proxy)
        proxy->create(1, 100, 100, 100, maxlevel + 1, proxy->curHand(), GameMode::Play,
                      GameType::TargetPractice, 0);
    StaticObjectManager::LoadBattleField(maxlevel + 1, GameType::TargetPractice, isFirst);
}

void SplashView::ShowLoading() {
    km::Routines::Start(GetGameObject(), WaitForFramework(GetHandleAs<SplashView>()), "ShowLoading");
}

// showLogin asks for "delayTakePlace" by name, so that string and the operation name here must
// stay equal.
KM_COMPONENT(SplashView, "SplashView", km::Field("btn", &SplashView::btn),
             km::Field("enter", &SplashView::enter), km::Field("loading", &SplashView::loading),
             km::Field("btnEnabled", &SplashView::btnEnabled),
             km::Field("createdQuitView", &SplashView::createdQuitView), km::Field("FX", &SplashView::FX),
             km::Op("LoginBtn", &SplashView::LoginBtn), km::Op("delayTakePlace", &SplashView::delayTakePlace),
             km::Op("showLogin", &SplashView::showLogin), km::Op("InitQuitView", &SplashView::InitQuitView),
             km::Op("ShowLoading", &SplashView::ShowLoading));
