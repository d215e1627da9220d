#include "ui/RewardedAdButton.h"

#include <utility>

#include "engine/events/Messenger.h"
#include "engine/tween/Tweens.h"
#include "frame/async/CorvaneGame.h"
#include "services/ads/AdManager.h"

namespace {

constexpr const char* kTipsOfNoAd = "TIPS_OF_NOAD";

}  // namespace

// What the time-out and the answer share: the pending time-out and the spinner's turn.
struct RewardedAdButton::Flow {
    km::RoutineHandle timeout;
    km::TweenHandle spin;
};

RewardedAdButton::RewardedAdButton() : flow_(std::make_shared<Flow>()) {}

namespace {

void SetActive(const km::Handle<km::GameObject>& obj, bool on) {
    if (km::GameObject* o = obj.Get()) o->SetActive(on);
}

void SetUsable(const km::Handle<km::Button>& button, bool on) {
    if (km::Button* b = button.Get()) b->interactable = on;
}

}  // namespace

void RewardedAdButton::Press() {
    SetUsable(button, false);
    km::GameObject* spin = spinner.Get();
    if (spin && spin->IsActiveSelf()) return;
    SetActive(playFace, false);
    SetActive(spinner, true);
    flow_->spin.Kill();
    if (spin) flow_->spin = km::Tweens::RotateAroundLocal(spin, {0.0f, 0.0f, 1.0f}, -36000.0f, 100.0);

    // The callbacks copy the handles and the shared flow, never this object or its owner.
    const std::shared_ptr<Flow> flow = flow_;
    const km::Handle<km::Component> ownerH = owner;
    const km::Handle<km::Button> buttonH = button;
    const km::Handle<km::GameObject> faceH = playFace;
    const km::Handle<km::GameObject> spinnerH = spinner;
    const auto restoreFace = [flow, faceH, spinnerH] {
        flow->spin.Kill();
        SetActive(spinnerH, false);
        SetActive(faceH, true);
    };

    corvane::Game::CancelCall(flow->timeout);
    flow->timeout = corvane::Game::DelayedCall(
        [ownerH, buttonH, restoreFace] {
            AdManager::CancelRewardedAdLoadAndPlay();
            if (!ownerH.Get()) return;
            restoreFace();
            km::Messenger::Broadcast(kTipsOfNoAd);
            SetUsable(buttonH, true);
        },
        timeout);

    if (!AdManager::IsInitialized()) return;
    AdManager::LoadAndShowRewardedAd(
        [flow, ownerH, buttonH, restoreFace, granted = onGranted, tagText = tag, adType = type](
            bool success, const std::string&, int) {
            corvane::Game::CancelCall(flow->timeout);
            flow->timeout = {};
            if (!ownerH.Get()) return;
            restoreFace();
            if (success) {
                if (granted) granted();
            } else {
                km::Messenger::Broadcast(kTipsOfNoAd);
                SetUsable(buttonH, true);
            }
            GMSExt::LogRewardedAd(tagText, adType);
        },
        timeout);
}
