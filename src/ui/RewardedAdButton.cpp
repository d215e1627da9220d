/*
 * Runs one rewarded-ad attempt per accepted press, from locking the buttons to restoring them.
 * Press changes the widgets, starts the time-out and requests the ad; time-out, show notice and
 * result then share one Attempt, whose `over` flag lets only the first ending act. Flow and
 * Attempt are held by shared pointers, so a callback that arrives after the button object is gone
 * still has valid state to check.
 */
#include "ui/RewardedAdButton.h"

#include <utility>

#include <glm/glm.hpp>

#include "engine/events/Messenger.h"
#include "engine/tween/Tweens.h"
#include "frame/async/CorvaneGame.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdProvider.h"
#include "ui/UIManager.h"
#include "ui/tips/AlertTips.h"
#include "ui/tips/PurchaseTip.h"
#include "ui/tips/UITips.h"
#include "ui/widgets/HandleSteps.h"

namespace {

constexpr const char* kTipsOfNoAd = "TIPS_OF_NOAD";

void SetUsable(const km::Handle<km::Button>& button, bool on) {
    if (km::Button* b = button.Get()) b->interactable = on;
}

}  // namespace

// One attempt: what its time-out, its show notice and its result share. `over` makes the
// second of time-out and result a no-op.
struct Attempt {
    km::RoutineHandle timeout;
    bool over = false;
};

// What every attempt of the button shares: the current attempt and the spinner's turn.
struct RewardedAdButton::Flow {
    std::shared_ptr<Attempt> current;
    km::TweenHandle spin;
};

RewardedAdButton::RewardedAdButton() : flow_(std::make_shared<Flow>()) {}

bool RewardedAdButton::Loading() const {
    // When a spinner is set, its visibility alone decides; the attempt's flag counts only without
    // one.
    if (km::GameObject* spin = spinner.Get()) return spin->IsActiveSelf();
    return flow_->current && !flow_->current->over;
}

bool RewardedAdButton::Cancel() {
    flow_->spin.Kill();
    // Pending callbacks hold their own pointer to the attempt, so taking it out of the flow is not
    // enough: `over` is what makes them return early. The widgets are left as they are.
    const std::shared_ptr<Attempt> attempt = std::exchange(flow_->current, nullptr);
    if (!attempt || attempt->over) return false;
    attempt->over = true;
    corvane::Game::CancelCall(attempt->timeout);
    attempt->timeout = {};
    return true;
}

void RewardedAdButton::CancelTimeout() {
    if (flow_->current) corvane::Game::CancelCall(flow_->current->timeout);
}

void RewardedAdButton::ShowPurchaseTip(km::Handle<km::GameObject>& copy) {
    // If instantiating fails, `copy` stays empty and the next call tries again.
    if (!copy.Get()) {
        km::GameObject* tip = UnPackTemplates::Instantiate(std::string(ResourcePaths::TipPurchase));
        if (!tip) return;
        copy = tip->GetHandle();
    }
    if (PurchaseTip* t = copy.Get()->GetComponent<PurchaseTip>()) t->TipsOfNoAd();
}

bool RewardedAdButton::Press() {
    // Both refusals come before any widget changes, so there is nothing to undo.
    if (Loading()) return false;
    if (needsInit && !AdManager::IsInitialized()) return false;

    SetUsable(button, false);
    for (const auto& n : neighbours)
        SetUsable(n, false);
    SetActive(playFace, false);
    SetActive(spinner, true);
    flow_->spin.Kill();
    // 36000 degrees in 100 s averages one full turn per second.
    if (km::GameObject* spin = turning.Get() ? turning.Get() : spinner.Get())
        flow_->spin = km::Tweens::RotateAroundLocal(spin, {0.0f, 0.0f, 1.0f}, -36000.0f, 100.0);

    // The callbacks copy the handles, the row and the shared state, never this object or its
    // owner.
    if (flow_->current) {
        // An unfinished attempt can still be here if its spinner was hidden from outside, since
        // Loading() then answers false. Marking it over drops its late result.
        corvane::Game::CancelCall(flow_->current->timeout);
        flow_->current->over = true;
    }
    const auto attempt = std::make_shared<Attempt>();
    flow_->current = attempt;
    const std::shared_ptr<Flow> flow = flow_;
    const km::Handle<km::Component> ownerH = owner;
    // A copy, so the buttons unlocked later are exactly those locked by this press, even if the
    // row changes meanwhile.
    std::vector<km::Handle<km::Button>> buttons = neighbours;
    buttons.insert(buttons.begin(), button);
    const km::Handle<km::GameObject> faceH = playFace;
    const km::Handle<km::GameObject> spinnerH = spinner;
    // With `unlock` false the faces still switch back, but the buttons stay locked.
    const auto restore = [flow, faceH, spinnerH, buttons](bool unlock) {
        flow->spin.Kill();
        SetActive(spinnerH, false);
        SetActive(faceH, true);
        if (unlock)
            for (const auto& b : buttons)
                SetUsable(b, true);
    };
    const Tip tipKind = tip;
    const std::function<void()> own = ownTip;
    const auto showTip = [tipKind, own] {
        switch (tipKind) {
            case Tip::SharedTips:
                if (UITips* t = UIManager::uiTips.Get()) t->PlayAnimation(UITips::TipType::NoAds);
                break;
            case Tip::TipsOfNoAd:
                km::Messenger::Broadcast(kTipsOfNoAd);
                break;
            case Tip::Own:
                if (own) own();
                break;
            case Tip::Alert:
                AlertTips::ShowTips(kNoAdText, glm::vec3(0.0f));
                break;
            case Tip::None:
                break;
        }
    };
    const bool viaProvider = direct;

    if (timeout > kNoTimer) {
        attempt->timeout = corvane::Game::DelayedCall(
            [attempt, ownerH, restore, showTip, viaProvider] {
                attempt->timeout = {};
                if (attempt->over) return;
                // Set before the cancel below, so a result delivered by that cancel would be
                // ignored and could not show a second tip.
                attempt->over = true;
                AdProvider* provider = viaProvider ? AdManager::adProvider() : nullptr;
                if (provider)
                    provider->CancelRewardedAdLoadAndPlay();
                else
                    AdManager::CancelRewardedAdLoadAndPlay();
                if (!ownerH.Get()) return;
                restore(true);
                showTip();
            },
            timeout);
    }

    const Report when = report;
    const std::string tagText = tag;
    const RewardedAdType adType = type;
    if (when == Report::Request) GMSExt::LogRewardedAd(tagText, adType);
    // No request is made here, so a time-out, if one was started, ends the attempt.
    if (!AdManager::IsInitialized()) return true;

    AdProvider::RewardCallback result = [attempt, ownerH, restore, showTip, granted = onGranted,
                                         lockOnSuccess = keepLockedOnSuccess, when, tagText,
                                         adType](bool success, const std::string&, int) {
        if (attempt->over) return;
        attempt->over = true;
        corvane::Game::CancelCall(attempt->timeout);
        attempt->timeout = {};
        if (!ownerH.Get()) return;
        // Only a success with keepLockedOnSuccess leaves the buttons locked; a failure unlocks
        // them in any case.
        restore(!success || !lockOnSuccess);
        if (success) {
            // Runs after the restore, so whatever it does to the widgets stands.
            if (granted) granted();
        } else {
            showTip();
        }
        // Time-outs never get here and so are not reported as results.
        if (when == Report::EveryResult || (when == Report::Success && success))
            GMSExt::LogRewardedAd(tagText, adType);
    };
    // Once the ad of this attempt shows, its own result ends the attempt.
    AdProvider::ShowCallback shown = [attempt] {
        // `over` stays false, so the result can still end the attempt.
        corvane::Game::CancelCall(attempt->timeout);
        attempt->timeout = {};
    };
    // With the defaults (-1 and 5) the request gets 5; an `adTimeout` of 0 is passed on as 0.
    const float a = adTimeout < 0.0f ? timeout : adTimeout;
    if (AdProvider* provider = direct ? AdManager::adProvider() : nullptr)
        provider->LoadAndShowRewardedAd(std::move(result), a, std::move(shown));
    else
        AdManager::LoadAndShowRewardedAd(std::move(result), a, std::move(shown));
    return true;
}
