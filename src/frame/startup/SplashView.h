#pragma once
// SplashView: the splash panel's view (template "UnPack/LoadingPanel_EN", with a MediatorPlug set
// to Splash). One-way chain: waiting for data (btnEnabled false, button not interactable,
// `loading` shown) -> data ready (btnEnabled true, the press scheduled one second later) ->
// pressed (battle loading). LoginBtn starts at most one battle load.
// A registered document type "SplashView" (fields btn, enter, loading, btnEnabled,
// createdQuitView, FX; operations LoginBtn, delayTakePlace, showLogin, InitQuitView, ShowLoading).

#include <functional>

#include "engine/content/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class SplashView : public km::Component {
public:
    std::function<void(bool)> login;  // set by the mediator; never invoked
    km::Handle<km::Button> btn;
    km::Handle<km::Image> enter;
    km::Handle<km::GameObject> loading;
    bool btnEnabled = false;
    bool createdQuitView = false;
    km::TemplateRef FX;  // effect template instantiated when the view is created (null: none)

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Schedules delayTakePlace by name one second later (game time) and builds the quit dialog and the
    // loading curtain once.
    void showLogin();
    void InitQuitView();
    void delayTakePlace();
    void LoginBtn();
    void JumpToBattle(bool isFirst);
    void SwitchBtn(bool on) { btnEnabled = on; }
    void ShowLoading();

    // Whether LoginBtn has started the battle load.
    bool BattleRequested() const { return battleRequested_; }

private:
    bool battleRequested_ = false;
};
