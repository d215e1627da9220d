/*
 * Offers bullets for a rewarded advert and counts down while the player decides. A caller hands
 * over its two actions with OnFail, then calls OnShow, which restarts the countdown and resets the
 * button faces. The advert itself is left to the RewardedAdButton member, whose grant callback
 * runs the caller's action. Both a granted advert and OnClose hide the panel without destroying
 * it, so the same instance can be shown again.
 */
#include "battle/practice/ResurrectionPanel.h"

#include <string>

#include "battle/view/ShootView.h"
#include "engine/content/ComponentRegistry.h"
#include "frame/async/CorvaneGame.h"
#include "frame/startup/Global.h"
#include "services/ads/AdManager.h"

void ResurrectionPanel::Start() {
    const km::Handle<ResurrectionPanel> self = GetHandleAs<ResurrectionPanel>();
    if (km::Button* b = close.Get())
        b->OnClick().Add([self] {
            if (ResurrectionPanel* p = self.Get()) p->OnClose();
        });
    if (km::Button* b = playAD.Get())
        b->OnClick().Add([self] {
            if (ResurrectionPanel* p = self.Get()) p->PlayMotivationalAds();
        });
}

void ResurrectionPanel::OnFail(std::function<void()> onPlayAD, std::function<void()> quit) {
    OnPlayAD = std::move(onPlayAD);
    Quit = std::move(quit);
}

void ResurrectionPanel::ShowCount(int n) {
    const std::string text = std::to_string(n);
    if (km::Text* t = countDown.Get()) t->SetText(text);
    if (km::Text* t = countDown_Txt.Get()) t->SetText(text);
}

// Each call shows n and books the next with n - 1, so from 10 the texts run 10, 9 and so on to 0
// over ten delays. A start value of 0 or less is shown once and books nothing.
void ResurrectionPanel::CountDownStep(int n) {
    ShowCount(n);
    if (n <= 0) return;
    const km::Handle<ResurrectionPanel> self = GetHandleAs<ResurrectionPanel>();
    countCall_ = corvane::Game::DelayedCall(
        [self, n] {
            if (ResurrectionPanel* p = self.Get()) p->CountDownStep(n - 1);
        },
        1.0f, this);
}

void ResurrectionPanel::OnShow() {
    GetGameObject()->SetActive(true);
    // Without this, reopening the panel during a count would leave two chains writing to the same
    // texts.
    corvane::Game::CancelCall(countCall_);
    CountDownStep(countDownTime);
    if (km::GameObject* o = btnFlagPlay.Get()) o->SetActive(true);
    if (km::GameObject* o = btnFlagLoading.Get()) o->SetActive(false);
}

void ResurrectionPanel::PlayMotivationalAds() {
    if (km::Button* b = playAD.Get()) b->interactable = false;
    // The whole setup is rewritten on every press, before Press reads it.
    ad_.owner = GetHandle();
    ad_.button = playAD;
    ad_.playFace = btnFlagPlay;
    ad_.spinner = btnFlagLoading;
    ad_.timeout = kAdTimeout;
    ad_.tag = kReportTag;
    ad_.type = RewardedAdType::REVIVE;
    ad_.report = RewardedAdButton::Report::Success;
    ad_.tip = RewardedAdButton::Tip::TipsOfNoAd;
    const km::Handle<ResurrectionPanel> self = GetHandleAs<ResurrectionPanel>();
    ad_.onGranted = [self] {
        ResurrectionPanel* p = self.Get();
        if (!p) return;
        // The caller's action goes first, so the bullet text written next is the one that stays.
        if (p->OnPlayAD) p->OnPlayAD();
        if (ShootView* v = p->view.Get())
            if (km::Text* t = v->bulletCount.Get()) t->SetText(std::to_string(Global::returnOfBullet));
        p->GetGameObject()->SetActive(false);
    };
    ad_.Press();
}

void ResurrectionPanel::OnClose() {
    AdManager::CancelRewardedAdLoadAndPlay();
    GetGameObject()->SetActive(false);
    // Quit comes last, when the request is withdrawn and the panel already hidden.
    if (Quit) Quit();
}

KM_COMPONENT(ResurrectionPanel, "ResurrectionPanel", km::Field("close", &ResurrectionPanel::close),
             km::Field("playAD", &ResurrectionPanel::playAD), km::Field("view", &ResurrectionPanel::view),
             km::Field("btnFlagPlay", &ResurrectionPanel::btnFlagPlay),
             km::Field("btnFlagLoading", &ResurrectionPanel::btnFlagLoading),
             km::Field("countDown", &ResurrectionPanel::countDown),
             km::Field("countDown_Txt", &ResurrectionPanel::countDown_Txt),
             km::Field("countDownTime", &ResurrectionPanel::countDownTime));
