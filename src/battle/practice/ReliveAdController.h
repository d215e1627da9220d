#pragma once
// ReliveAdController: the relive offer of the practice view ("UnPack/Dungeon/RelivePanel"),
// opened when the player's hit points reach 0 while the view holds the game at time scale 0.
// One relive a run of the app (CSAdManager::useReliveAD, set by the view's relive).
//
//   Show(view)            banner hidden, the countdown from countDownTime (10) shown and started.
//   countdown             every frame while it runs: a step down once more than 1 s of real time
//                         passed since the last; it stops at 0 and neither closes nor ends.
//   PlayMotivationalAds   nothing unless the ad facade is initialised and no load is shown;
//                         else the loading face, the button locked, a 5 s time-out on real time
//                         (game time stands still at time scale 0, so a hanging advert would
//                         hold the player for good) and the rewarded ad asked for (5 s load
//                         time-out). The countdown goes on meanwhile.
//   time-out              the ad request cancelled; while the panel lives: the play face back,
//                         the no-ad toast (UIManager::uiTips), the button usable.
//   result                the time-out cancelled, the play face back, the button usable;
//                         success: banner shown, the view's PlayerRelive, the panel destroyed,
//                         analytics CS_RELIVE with an empty tag; failure: the toast and OnClose.
//   OnClose               banner shown, the ad request cancelled, the view's PlayerRealDead (the
//                         match ends), time scale 1, the panel destroyed.
// Main thread only.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Timers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class PracticeShootView;

class ReliveAdController : public km::Component {
public:
    static constexpr float kAdTimeout = 5.0f;

    km::Handle<km::Button> mBtnRelive;
    km::Handle<PracticeShootView> mView;
    int countDownTime = 10;
    km::Handle<km::Text> countDown;
    km::Handle<km::GameObject> goLoading;
    km::Handle<km::GameObject> goPlay;
    km::Handle<km::Button> btnClose;
    double mLastUpdate = 0.0;
    bool isUpdate = false;

    void Show(PracticeShootView* v);
    void PlayMotivationalAds();
    void OnClose();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnAdResult(bool success);
    void ShowLoading(bool loading);
    km::TimerHandle timeout_;
};
