#pragma once
// The steps both shooting views take when their field scene is in: the field and its targets
// for the game type, then, on the next main-thread turn, the shooter set to the match's player.

#include "battle/match/ShootMediator.h"
#include "frame/async/MonoAsyncTask.h"
#include "shooting/shooter/Shooter.h"

namespace ShootViewSteps {

// Loads the field (when both rows are there) and its targets (when the field row is).
template <class View>
void LoadFieldAndTargets(View& view, const corvane::FieldDataDefine* fieldCfg,
                         const corvane::FieldShapeDataDefine* fieldShapeCfg, GameType type) {
    if (fieldCfg && fieldShapeCfg) view.fieldMgr->Load(*fieldCfg, *fieldShapeCfg, type);
    if (view.targetMgr && fieldCfg)
        view.targetMgr->load(fieldCfg->RoundFactorGroupID, fieldCfg->Mark, view.fieldMgr->mField.Get(), type);
}

// Queues the shooter's set-up with the match's player; the view's OnShootReady follows it. A view
// or shooter gone by then, or no match, sets nothing up.
template <class View>
void QueueSetPlayer(View& view, GameType type) {
    MonoAsyncTask* queue = MonoAsyncTask::Instance();
    if (!queue) return;
    const km::Handle<View> self = view.template GetHandleAs<View>();
    queue->QueueOnMainThread([self, type] {
        View* v = self.Get();
        Shooter* sh = v ? v->shooter.Get() : nullptr;
        if (!sh || !v->mMediator) return;
        sh->SetPlayer(type, v->mMediator->CurPlayer, v->fieldMgr.get(), v, [self] {
            if (View* current = self.Get()) current->OnShootReady();
        });
    });
}

}  // namespace ShootViewSteps
