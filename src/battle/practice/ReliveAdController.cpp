/*
 * Runs the panel that trades a rewarded advert for a second chance. Show must be called once the
 * panel exists, since it supplies the view and starts the countdown that Update carries on. A
 * press on the relive button leads through PlayMotivationalAds to one of two outcomes: the
 * advert's result, or this panel's own time-out, which leaves the offer open. OnAdResult and
 * OnClose are the two exits; each tells the view what happened and destroys the panel.
 */
#include "battle/practice/ReliveAdController.h"

#include <string>

#include "battle/view/PracticeShootView.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "services/ads/AdManager.h"
#include "services/bridge/GMSExt.h"
#include "ui/UIManager.h"
#include "ui/tips/UITips.h"

namespace {

void NoAdsToast() {
    if (UITips* tips = UIManager::uiTips.Get()) tips->PlayAnimation(UITips::TipType::NoAds);
}

}  // namespace

// The click closures hold a handle, not `this`, so a click delivered after the panel is gone
// resolves to null and does nothing.
void ReliveAdController::Awake() {
    const km::Handle<ReliveAdController> self = GetHandleAs<ReliveAdController>();
    if (km::Button* relive = mBtnRelive.Get())
        relive->OnClick().Add([self] {
            if (ReliveAdController* c = self.Get()) c->PlayMotivationalAds();
        });
    if (km::Button* close = btnClose.Get())
        close->OnClick().Add([self] {
            if (ReliveAdController* c = self.Get()) c->OnClose();
        });
    if (km::GameObject* loading = goLoading.Get()) loading->SetActive(false);
}

void ReliveAdController::Show(PracticeShootView* v) {
    AdManager::SetBannerVisible(false);
    // A null view is accepted: the handle stays empty and both exits skip their call to the view.
    mView = v ? v->GetHandleAs<PracticeShootView>() : km::Handle<PracticeShootView>();
    if (km::Text* t = countDown.Get()) t->SetText(std::to_string(countDownTime));
    // Counting from the opening moment keeps the first step from coming early.
    mLastUpdate = km::Time::RealTime();
    isUpdate = true;
}

void ReliveAdController::Update() {
    if (!isUpdate || countDownTime <= 0) return;
    const double now = km::Time::RealTime();
    if (now - mLastUpdate <= 1.0) return;
    // Restarting from now drops the overshoot: a step taken at 1.02 s puts the next one past 2.02
    // s, and a long stall costs one step, not several.
    mLastUpdate = now;
    --countDownTime;
    if (km::Text* t = countDown.Get()) t->SetText(std::to_string(countDownTime));
    if (countDownTime <= 0) isUpdate = false;
}

// The active state of goLoading doubles as the "request under way" flag that PlayMotivationalAds
// tests.
void ReliveAdController::ShowLoading(bool loading) {
    if (km::GameObject* o = goLoading.Get()) o->SetActive(loading);
    if (km::GameObject* o = goPlay.Get()) o->SetActive(!loading);
    if (km::Button* b = mBtnRelive.Get()) b->interactable = !loading;
}

void ReliveAdController::PlayMotivationalAds() {
    const km::GameObject* loading = goLoading.Get();
    if (!AdManager::IsInitialized() || (loading && loading->IsActiveSelf())) return;
    ShowLoading(true);
    const km::Handle<ReliveAdController> self = GetHandleAs<ReliveAdController>();
    km::Timers::Cancel(timeout_);
    timeout_ = km::Timers::DelayedCallRealtime(
        [self] {
            AdManager::CancelRewardedAdLoadAndPlay();
            ReliveAdController* c = self.Get();
            if (!c) return;
            c->timeout_ = {};
            c->ShowLoading(false);
            NoAdsToast();
        },
        kAdTimeout);
    AdManager::LoadAndShowRewardedAd(
        [self](bool success, const std::string&, int) {
            if (ReliveAdController* c = self.Get()) c->OnAdResult(success);
        },
        kAdTimeout);
}

void ReliveAdController::OnAdResult(bool success) {
    // Must come first, or the time-out could still fire after the result and show its toast.
    km::Timers::Cancel(timeout_);
    timeout_ = {};
    ShowLoading(false);
    if (!success) {
        NoAdsToast();
        OnClose();
        return;
    }
    AdManager::SetBannerVisible(true);
    if (PracticeShootView* v = mView.Get()) v->PlayerRelive();
    // The logging call after this reads no member of the panel.
    km::GameObject::Destroy(GetGameObject());
    GMSExt::LogRewardedAd("", RewardedAdType::CS_RELIVE);
}

void ReliveAdController::OnClose() {
    AdManager::SetBannerVisible(true);
    AdManager::CancelRewardedAdLoadAndPlay();
    if (PracticeShootView* v = mView.Get()) v->PlayerRealDead();
    km::Time::SetTimeScale(1.0);
    km::GameObject::Destroy(GetGameObject());
}

void ReliveAdController::OnDestroy() {
    // The time-out cancels the shared AdManager request before it looks at the panel, so a timer
    // left running could stop a request made elsewhere.
    km::Timers::Cancel(timeout_);
}

KM_COMPONENT(ReliveAdController, "ReliveAdController",
             km::Field("mBtnRelive", &ReliveAdController::mBtnRelive),
             km::Field("countDownTime", &ReliveAdController::countDownTime),
             km::Field("countDown", &ReliveAdController::countDown),
             km::Field("goLoading", &ReliveAdController::goLoading),
             km::Field("goPlay", &ReliveAdController::goPlay),
             km::Field("btnClose", &ReliveAdController::btnClose));
