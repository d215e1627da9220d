#pragma once
// RewardedAdButton: the one flow of every "watch an ad for ..." button.
//
//   Press():  the button is made not interactable; when the spinner already shows, nothing more
//             (a request is under way). Else the Play face hides, the spinner shows and turns by
//             -36000 degrees about its view axis over 100 s, a time-out starts (game time) and,
//             when the ad facade is initialised, the rewarded ad is requested.
//   time-out: cancels the ad request; then, if the owner still lives: spinner off, Play face
//             on, "TIPS_OF_NOAD" (the no-ad toast) and the button usable again.
//   answer:   cancels the time-out first; if the owner still lives: spinner off, Play face on;
//             success runs onGranted, failure sends "TIPS_OF_NOAD" and makes the button usable;
//             in both cases the rewarded ad is reported to analytics.
//
// The time-out and the answer hold handles (the owner component, the widgets), never the owner
// itself: an answer or a time-out that arrives after the owner was destroyed changes nothing
// (the time-out still cancels the ad request). The owner keeps the RewardedAdButton as a member
// and sets its fields before the first Press. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "services/bridge/GMSExt.h"

class RewardedAdButton {
public:
    km::Handle<km::Component> owner;
    km::Handle<km::Button> button;
    km::Handle<km::GameObject> playFace;
    km::Handle<km::GameObject> spinner;
    float timeout = 5.0f;
    std::string tag;  // the analytics tag
    RewardedAdType type = RewardedAdType::HP;
    // Runs after a successful ad while the owner lives.
    std::function<void()> onGranted;

    RewardedAdButton();
    void Press();

private:
    struct Flow;
    std::shared_ptr<Flow> flow_;
};
