/*
 * Stops and resumes a running match by passing one pause state to the view, the current round's
 * targets, the target markers and the level clock. PauseOrStart resolves the view and shooter and
 * calls the static Hold or Release, which keep no state of their own. Between the two, Update
 * repeats the clock hold for as long as Pause is set.
 */
#include "battle/view/PauseCtrl.h"

#include "battle/view/ShootView.h"
#include "data/TableDefines.h"
#include "engine/content/ComponentRegistry.h"
#include "frame/startup/Global.h"
#include "modes/CountDownGameManager.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/shooter/Shooter.h"
#include "targets/manager/TargetManager.h"
#include "ui/hud/TargetStateContrlUI.h"

namespace {

using Rule = Global::Enum_ConstraintType;

// The running level's constraint type (0 without a row).
int LevelRule(const ShootView* v) {
    return v && v->proChallengData ? v->proChallengData->ConstraintType : 0;
}

// The factor goes to the targets of the player's current round; without a shooter, player or
// target manager nothing happens.
void TargetsAt(Shooter* s, float factor) {
    if (!s) return;
    if (const auto player = s->mCurPlayer())
        if (TargetManager* mgr = s->targetMgr()) mgr->OnPauseOrStart(player->curRound, factor);
}

void Markers(ShootView* v, bool pause) {
    if (TargetStateContrlUI* ui = v ? v->targetStateContrlUI.Get() : nullptr) ui->OnPauseOrStart(pause);
}

}  // namespace

void PauseCtrl::HoldClocks(ShootView* v) {
    if (!v) return;
    // At most one clock is touched, as the level has a single constraint type; a level of another
    // type has none to hold.
    const int rule = LevelRule(v);
    if (rule == static_cast<int>(Rule::Time)) v->timerEnable = false;
    if (rule == static_cast<int>(Rule::TimeFruit))
        if (CountDownGameManager* clock = CountDownGameManager::instance()) clock->Pause();
}

void PauseCtrl::Hold(Shooter* s, ShootView* v) {
    if (v) v->OnPause(true);
    // The clocks stop from this frame on, whichever component the next frame updates first.
    HoldClocks(v);
    TargetsAt(s, 0.0f);
    Markers(v, true);
}

void PauseCtrl::Release(Shooter* s, ShootView* v) {
    TargetsAt(s, 1.0f);
    if (!v) return;
    v->OnPause(false);
    const int rule = LevelRule(v);
    if (rule == static_cast<int>(Rule::Time)) v->timerEnable = true;
    if (rule == static_cast<int>(Rule::TimeFruit))
        if (CountDownGameManager* clock = CountDownGameManager::instance()) clock->Restart();
    Markers(v, false);
}

void PauseCtrl::PauseOrStart(bool isPause) {
    // The lookup among the parents runs while the handle is empty, so it is tried again on a later
    // call if it found nothing.
    if (!view.Get())
        if (ShootView* v = GetGameObject()->GetComponentInParent<ShootView>())
            view = v->GetHandleAs<ShootView>();
    ShootView* v = view.Get();
    if (isPause) {
        if (!shooter.Get() && v) shooter = v->shooter;
        Pause = true;
        Hold(shooter.Get(), v);
        return;
    }
    Shooter* s = shooter.Get();
    // The shooter is stored by the pause branch alone, so without that or a view this leaves
    // before the flag or the match is touched.
    if (!s || !v) return;
    Pause = false;
    Release(s, v);
}

void PauseCtrl::Update() {
    if (Pause) HoldClocks(view.Get());
}

KM_COMPONENT(PauseCtrl, "PauseCtrl", km::Field("view", &PauseCtrl::view));
