// ShootView: the in-scene settlement dispatch at the end of a match.
#include <utility>

#include "battle/match/ShootMediator.h"
#include "battle/settle/CrownSettlementPanel.h"
#include "battle/settle/FailPanel.h"
#include "battle/settle/GameWinSettle.h"
#include "battle/time/CountDownStart.h"
#include "battle/time/CountdownSettlement.h"
#include "battle/view/ShootView.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTrace.h"
#include "engine/ui/UiTweens.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/res/ResourcePaths.h"
#include "modes/dungeon/battle/DungonSettlePanel.h"
#include "rewards/RewardInfoContrl.h"
#include "services/ads/ContrastTest.h"
#include "ui/hud/TargetStateContrlUI.h"

namespace {

// Clears the HUD at the end of a match and opens the settlement that fits the result.
// QuitBattleAni picks the route: Time levels first, then the crown phase, then the ordinary win,
// while failure and dungeon battles enter through their own methods. Each route ends in OpenPanel,
// which loads and instantiates a template, and the panel component found on it takes over the
// result and, where it has one, the continuation. Steps are chained by tween completion, and each
// delayed step looks the view up again through a handle, since it may be gone by then.
constexpr float kTopY = 330.0f;
constexpr float kWeaponX = 150.0f;
constexpr double kSlide = 0.5;
constexpr double kWinPause = 0.5;
constexpr double kBoxFly = 0.3;

km::RectTransform* Rect(const km::Handle<km::GameObject>& h) {
    km::GameObject* go = h.Get();
    return go ? go->GetComponent<km::RectTransform>() : nullptr;
}

// Slides `rect` to anchored x and calls `then` when it arrives (at once without a rect).
void SlideX(km::RectTransform* rect, float x, double seconds, std::function<void()> then) {
    // A missing rectangle leaves an empty handle, which counts as not alive, so the chain still
    // moves on instead of waiting for a tween that never completes.
    km::TweenHandle move = rect ? km::UiTweens::AnchorPosX(rect, x, seconds) : km::TweenHandle();
    if (move.IsAlive())
        move.OnComplete(std::move(then));
    else if (then)
        then();
}

}  // namespace

km::GameObject* ShootView::HudCanvasRoot() {
    km::Canvas* canvas = GetGameObject()->GetComponentInParent<km::Canvas>();
    km::Canvas* root = canvas ? canvas->GetRootCanvas() : nullptr;
    // Falls back to the view's own object when it sits under no canvas.
    return root ? root->GetGameObject() : GetGameObject();
}

km::GameObject* ShootView::OpenPanel(std::string_view path, km::GameObject* parent) {
    using Qel::Loader::ResCacheMode;
    const auto asset = Qel::Loader::ResLoaderMgr::Instance().Load(
        std::string(path), "", ResCacheMode::No_Cache | ResCacheMode::Template);
    // The cast also yields null when the load itself returned nothing, so one check covers a
    // missing asset and an asset of another type.
    const auto tmpl = std::dynamic_pointer_cast<const km::Template>(asset);
    if (!tmpl) {
        km::Log::Errorf("ShootView: no template {}, the settlement does not open", path);
        return nullptr;
    }
    // A null parent instantiates the panel without one.
    km::GameObject* panel = km::Instantiate(*tmpl, parent ? &parent->GetTransform() : nullptr);
    if (panel) km::UiTrace::OnInstantiated(panel);
    return panel;
}

void ShootView::ClearHudForSettle() {
    if (km::GameObject* b = gobuff.Get()) b->SetActive(false);
    if (RewardInfoContrl* r = rewardCtrl.Get()) r->OnSettle();
    if (km::GameObject* hand = goHand.Get()) hand->SetActive(false);
    if (TargetStateContrlUI* ui = targetStateContrlUI.Get()) ui->OnGameOver();
    // Only blocks presses; the button stays visible because the settlement slides it away
    // afterwards.
    if (km::Button* b = weaponDepot.Get()) b->interactable = false;
    if (km::GameObject* cancel = goCancel()) cancel->SetActive(false);
}

void ShootView::OnFail(Qel::Data::PlayerProxy* pProxy, std::function<void()> callback) {
    km::GameObject* go = OpenPanel(ResourcePaths::FailPanel, HudCanvasRoot());
    FailPanel* panel = go ? go->GetComponent<FailPanel>() : nullptr;
    if (!panel) {
        // OpenPanel has already logged a missing template, so this line is kept for a panel that
        // opened without its component. The other settlements follow the same pattern.
        if (go) km::Log::Errorf("ShootView.OnFail: {} has no FailPanel", ResourcePaths::FailPanel);
        return;
    }
    panel->OnInit(pProxy, this, std::move(callback));
}

void ShootView::QuitBattleAni(const Qel::Data::PlayerShootParam& param, bool /*isBelleDie*/,
                              std::function<void()> callBack) {
    ClearHudForSettle();
    const km::Handle<ShootView> me = GetHandleAs<ShootView>();
    // Tested before the crown phase, so a Time level gets the countdown settlement even when its
    // phase is Crown.
    if (mMediator && mMediator->CurPlayer &&
        mMediator->CurPlayer->ConstraintType == Global::Enum_ConstraintType::Time) {
        // param is captured by copy, because the caller's reference may no longer be valid when
        // the time-out and the slide have finished.
        auto afterTimeOut = [me, param] {
            ShootView* v = me.Get();
            if (!v) return;
            // Only the weapon button slides here; the top bar follows in CountdownLevelSettle,
            // when the panel enters.
            SlideX(Rect(v->btn_weapon), kWeaponX, kSlide, [me, param] {
                ShootView* v2 = me.Get();
                if (!v2) return;
                if (CountDownStart* start = v2->countDownstart.Get()) start->OnSettle();
                v2->CountdownLevelSettle(param);
            });
        };
        // Without the countdown component there is no time-out to wait for, so the slide starts at
        // once.
        if (CountDownStart* start = countDownstart.Get())
            start->OnTimeOut(std::move(afterTimeOut));
        else
            afterTimeOut();
        return;
    }
    if (param.phase == ShootPhase::Crown) {
        SettleOfCrown(param, std::move(callBack));
        return;
    }
    // The pause and the slide add up: 0.5 s plus 0.5 s opens the win settlement about 1 s after
    // this call. Without a weapon button it opens after the 0.5 s pause.
    km::Tweens::DelayedCall(km::TweenTarget(GetGameObject()), kWinPause, [me, param, callBack] {
        ShootView* v = me.Get();
        if (!v) return;
        // Runs alongside the weapon button's slide and nothing waits for it; the button's slide
        // alone decides when the panel opens.
        if (km::RectTransform* top = Rect(v->rectTop)) km::UiTweens::AnchorPosY(top, kTopY, kSlide);
        SlideX(Rect(v->btn_weapon), kWeaponX, kSlide, [me, param, callBack] {
            if (ShootView* v2 = me.Get()) v2->SettleOfWin(param, callBack);
        });
    });
}

void ShootView::OnDungonQuit(bool isWin, std::function<void()> callBack) {
    ClearHudForSettle();
    SettleOfDungon(isWin, std::move(callBack));
}

void ShootView::SettleOfWin(const Qel::Data::PlayerShootParam& param, std::function<void()> callBack) {
    km::GameObject* go = OpenPanel(ResourcePaths::SettlePanelOfWinNew, GetGameObject());
    GameWinSettle* panel = go ? go->GetComponent<GameWinSettle>() : nullptr;
    if (!panel) {
        if (go)
            km::Log::Errorf("ShootView.SettleOfWin: {} has no GameWinSettle",
                            ResourcePaths::SettlePanelOfWinNew);
        return;
    }
    // The view is handed over before the animation starts, so the panel can already reach it from
    // its first step.
    panel->view = GetHandleAs<ShootView>();
    panel->SettleAniPlay(param, std::move(callBack));
}

void ShootView::SettleOfCrown(const Qel::Data::PlayerShootParam& param, std::function<void()> callBack) {
    // The test group chooses between two templates, and both need a CrownSettlementPanel on them
    // because the code after this is shared.
    const std::string_view path = ContrastTest::ArcheryNewCrown() ? ResourcePaths::SettlePanelOfCrown
                                                                  : ResourcePaths::SettlePanelOfCrownStar;
    km::GameObject* go = OpenPanel(path, GetGameObject());
    CrownSettlementPanel* panel = go ? go->GetComponent<CrownSettlementPanel>() : nullptr;
    if (!panel) {
        if (go) km::Log::Errorf("ShootView.SettleOfCrown: {} has no CrownSettlementPanel", path);
        return;
    }
    panel->view = GetHandleAs<ShootView>();
    // The challenge is null when there is no mediator.
    panel->OnCrownEnter(param, mMediator ? mMediator->challenge : nullptr, std::move(callBack));
}

void ShootView::SettleOfDungon(bool isWin, std::function<void()> callBack) {
    km::GameObject* go = OpenPanel(ResourcePaths::DungonSettlePanel, HudCanvasRoot());
    DungonSettlePanel* panel = go ? go->GetComponent<DungonSettlePanel>() : nullptr;
    if (!panel) {
        if (go)
            km::Log::Errorf("ShootView.SettleOfDungon: {} has no DungonSettlePanel",
                            ResourcePaths::DungonSettlePanel);
        return;
    }
    // The player is null when there is no mediator, while the win flag is passed on regardless.
    panel->OnDungonSettle(mMediator ? mMediator->CurPlayer : nullptr, isWin, std::move(callBack));
}

void ShootView::CountdownLevelSettle(const Qel::Data::PlayerShootParam& param) {
    km::GameObject* go = OpenPanel(ResourcePaths::CountDowSettle, HudCanvasRoot());
    CountdownSettlement* panel = go ? go->GetComponent<CountdownSettlement>() : nullptr;
    if (!panel) {
        if (go)
            km::Log::Errorf("ShootView.CountdownLevelSettle: {} has no CountdownSettlement",
                            ResourcePaths::CountDowSettle);
        return;
    }
    panel->view = GetHandleAs<ShootView>();
    // The panel gets the result before the box starts to fly, so its figures are handed over ahead
    // of the enter animation.
    panel->OnSettleCurrency(param);
    const km::Handle<ShootView> me = GetHandleAs<ShootView>();
    const km::Handle<CountdownSettlement> ph = panel->GetHandleAs<CountdownSettlement>();
    // Runs once, either when the box lands or at once if it cannot fly. Both handles are checked
    // because the view or the panel may be destroyed during the 0.3 s flight.
    auto enter = [me, ph] {
        ShootView* v = me.Get();
        CountdownSettlement* p = ph.Get();
        if (!v || !p) return;
        if (km::RectTransform* top = Rect(v->rectTop)) km::UiTweens::AnchorPosY(top, kTopY, kBoxFly);
        p->PalyEnterAni();
        // The box is hidden only now, as the panel's own enter animation takes over from it.
        if (km::GameObject* box = v->boxTrans.Get()) box->SetActive(false);
    };
    km::GameObject* box = boxTrans.Get();
    km::Transform* parents = panel->parents.Get() ? &panel->parents.Get()->GetTransform() : nullptr;
    km::GameObject* target = panel->rectTrans.Get();
    // The flight needs the box, its new parent and a target; if one is missing, the panel enters
    // without it.
    if (!box || !parents || !target) {
        enter();
        return;
    }
    // With false the box keeps its local values under the new parent instead of its place in the
    // world. It must happen before the tweens, which then work from the new position and scale.
    box->GetTransform().SetParent(parents, false);
    // Has the same length as the move, so the box reaches full scale as it lands.
    km::Tweens::Scale(box, glm::vec3(1.0f), kBoxFly);
    km::TweenHandle fly = km::Tweens::Move(box, target->GetTransform().GetPosition(), kBoxFly);
    if (fly.IsAlive())
        fly.OnComplete(enter);
    else
        enter();
}

void ShootView::DoFlyHeartAni(km::GameObject* go, km::Transform* endTrans, float time,
                              std::function<void()> callback) {
    // The target position is read once at the start, so the object does not follow endTrans if
    // that moves during the flight.
    km::TweenHandle move =
        go && endTrans ? km::Tweens::Move(go, endTrans->GetPosition(), time) : km::TweenHandle();
    // The callback runs on every path: after the move, or at once when an object is missing or no
    // tween was made. An empty callback is allowed.
    if (move.IsAlive())
        move.OnComplete([callback = std::move(callback)] {
            if (callback) callback();
        });
    else if (callback)
        callback();
}
