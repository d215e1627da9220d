#pragma once
// ResurrectionPanel: the older revive panel of the target-practice view, which gives bullets back
// for a rewarded advert. Nothing in the game shows it (the view's reference to it is read by
// nothing); it works when a caller sets it up.
//
//   OnFail(onPlayAD, quit)  keeps the two actions.
//   OnShow                  the panel on, the countdown from countDownTime on game time (both
//                           texts, one step a second, ending at 0 without more), the play face on.
//   PlayMotivationalAds     the advert through RewardedAdButton: playAD locked, nothing more while
//                           the loading face shows, else it spins; a 5 s time-out on the timer
//                           host; the advert asked for (5 s load time-out) when the facade is
//                           initialised. Time-out or failure: "TIPS_OF_NOAD". Success: onPlayAD,
//                           Global::returnOfBullet (3) in the view's bullet text, the panel hidden;
//                           reported as REVIVE (tag "FAILURE") only then.
//   OnClose                 the advert request cancelled, the panel hidden, quit.
// Main thread only.

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/RewardedAdButton.h"

class ShootView;

class ResurrectionPanel : public km::Component {
public:
    static constexpr float kAdTimeout = 5.0f;
    static constexpr const char* kReportTag = "FAILURE";

    std::function<void()> OnPlayAD;
    std::function<void()> Quit;
    km::Handle<km::Button> close;
    km::Handle<km::Button> playAD;
    km::Handle<ShootView> view;
    km::Handle<km::GameObject> btnFlagPlay;
    km::Handle<km::GameObject> btnFlagLoading;
    km::Handle<km::Text> countDown;
    km::Handle<km::Text> countDown_Txt;
    int countDownTime = 10;

    void OnFail(std::function<void()> onPlayAD, std::function<void()> quit);
    void OnShow();
    void PlayMotivationalAds();
    void OnClose();

    void Start() override;

private:
    void ShowCount(int n);
    void CountDownStep(int n);
    RewardedAdButton ad_;
    km::RoutineHandle countCall_;
};
