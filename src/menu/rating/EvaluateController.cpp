/*
 * Shows a rating prompt whose outcome is reported through two callbacks. The static entry point
 * builds the template and passes the callbacks to the instance, which keeps them until a button is
 * clicked. Each button then runs its own callback, if one was given, and destroys the prompt's
 * object.
 */
#include "menu/rating/EvaluateController.h"

#include <string>
#include <utility>

#include "engine/content/ComponentRegistry.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "menu/rating/ToEvaluate.h"
#include "services/ads/ContrastTest.h"
#include "ui/UIManager.h"

// On false neither callback will ever run, so a caller that must go on has to do so itself.
bool EvaluateController::DoEvaluate(OnClicked cbYes, OnClicked cbNo) {
    const bool portrait = ContrastTest::touchBtnShoot || ContrastTest::hengTouchBtnShoot;
    km::GameObject* obj =
        UnPackTemplates::Instantiate(std::string(portrait ? ResourcePaths::DungeonPorTraitEvaluationOfPrompt
                                                          : ResourcePaths::DungeonEvaluationOfPrompt));
    EvaluateController* prompt = obj ? obj->GetComponent<EvaluateController>() : nullptr;
    if (!prompt) return false;
    prompt->Show(std::move(cbYes), std::move(cbNo));
    return true;
}

void EvaluateController::Awake() {
    // The buttons read clickYes and clickNo only when clicked, so it makes no difference whether
    // Show runs before or after this binding.
    const km::Handle<EvaluateController> me = GetHandleAs<EvaluateController>();
    if (km::Button* b = btn_go.Get())
        b->OnClick().Add([me] {
            if (EvaluateController* p = me.Get()) p->OnClickGo();
        });
    if (km::Button* b = btn_later.Get())
        b->OnClick().Add([me] {
            if (EvaluateController* p = me.Get()) p->OnClickLater();
        });
}

void EvaluateController::Show(OnClicked cbYes, OnClicked cbNo) {
    clickYes = std::move(cbYes);
    clickNo = std::move(cbNo);
    // The clip follows the screen orientation flag, not the touch-button flags that picked the
    // template in DoEvaluate.
    if (km::ClipPlayer* a = mAni.Get())
        a->Play(UIManager::isHorizontalVersion ? "EvaluationOfpromptAniNew"
                                               : "EvaluationOfpromptAniNewVertical");
}

void EvaluateController::OnClickGo() {
    ToEvaluate::OpenStorePage();
    // The copy keeps the callable alive while it runs, even if the callback replaces clickYes, for
    // example by calling Show again. An empty function is skipped, because calling one would
    // throw.
    const OnClicked yes = clickYes;
    if (yes) yes();
    CloseUI();
}

void EvaluateController::OnClickLater() {
    const OnClicked no = clickNo;
    if (no) no();
    CloseUI();
}

void EvaluateController::CloseUI() {
    km::GameObject::Destroy(GetGameObject());
}

KM_COMPONENT(EvaluateController, "EvaluateController",
             km::Field("inviteLanguage", &EvaluateController::inviteLanguage),
             km::Field("later", &EvaluateController::later), km::Field("rateIt", &EvaluateController::rateIt),
             km::Field("btn_go", &EvaluateController::btn_go),
             km::Field("btn_later", &EvaluateController::btn_later),
             km::Field("mAni", &EvaluateController::mAni),
             km::Op("OnClickGo", &EvaluateController::OnClickGo),
             km::Op("OnClickLater", &EvaluateController::OnClickLater));
