#pragma once
// PracticeShootView: the view of an actual-combat match. Only target practice loads a battle, so
// this view never runs; declared for the shooter's actual-combat branches, which test for it, and
// for the shoot root, which opens it for other game types and walks its rooms.

#include <functional>

#include "battle/view/BaseShootView.h"
#include "ui/hud/HeadShotCtrl.h"

class PracticeShootView : public BaseShootView {
public:
    static constexpr double kBlackFadeSeconds = 1.0;

    void InitFireAnimLength() {}
    void ShowCurBullets() {}
    void OnModifyShootSpeed(float rate) {}
    // A head-zone kill: counted and shown by the head-shot banner, when the view has one.
    km::Handle<HeadShotCtrl> headShotCtrl;
    void OnHeadShot();
    // The fade between rooms: black runs doJob after kBlackFadeSeconds of game time (the fade's
    // length), otherwise at once. The fade's mask is not shown here.
    void TransitionFx(bool isBlack, std::function<void()> doJob);
};
