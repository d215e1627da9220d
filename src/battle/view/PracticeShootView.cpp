#include "battle/view/PracticeShootView.h"

#include "battle/match/ShootMediator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tweens.h"

void PracticeShootView::TransitionFx(bool isBlack, std::function<void()> doJob) {
    if (!isBlack) {
        if (doJob) doJob();
        return;
    }
    km::Tweens::DelayedCall(GetGameObject(), kBlackFadeSeconds, [doJob = std::move(doJob)] {
        if (doJob) doJob();
    });
}

void PracticeShootView::OnHeadShot() {
    if (HeadShotCtrl* banner = headShotCtrl.Get())
        banner->OnHeadShot(mMediator ? mMediator->CurPlayer : nullptr);
}

KM_COMPONENT(PracticeShootView, "PracticeShootView");
