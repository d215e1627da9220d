/*
 * Draws the day's free-gold progress, runs the rewarded ad behind the watch button and books its
 * reward. The player record is the shared state: OnAdSuccess writes dollars, date and count to it,
 * and Refresh redraws cells and slider from it. PlayAds hands the work to the RewardedAdButton
 * member, which calls back into OnAdSuccess when the ad is granted. Show supplies the hub that the
 * later steps report to, and Start does not depend on it.
 */
#include "services/ads/DailyGoldAdController.h"

#include "data/player/DateText.h"
#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "menu/practice/PracticeMainPanel.h"
#include "services/ads/AdManager.h"
#include "services/ads/CSAdManager.h"

void DailyGoldAdController::Show(PracticeMainPanel* mainPanel) {
    // A null hub leaves an empty handle. The later steps test it and skip their hub calls.
    mParentPanel = mainPanel ? mainPanel->GetHandleAs<PracticeMainPanel>() : km::Handle<PracticeMainPanel>{};
    AdManager::SetBannerVisible(false);
    if (mainPanel) mainPanel->ShowWeaponList(false);
}

void DailyGoldAdController::Start() {
    // The click listeners hold a handle instead of `this`, so a click that comes after the
    // component is gone does nothing.
    const km::Handle<DailyGoldAdController> me = GetHandleAs<DailyGoldAdController>();
    if (km::Button* b = btnAd.Get())
        b->OnClick().Add([me] {
            if (DailyGoldAdController* p = me.Get()) p->PlayAds();
        });
    if (km::Button* b = btnClose.Get())
        b->OnClick().Add([me] {
            if (DailyGoldAdController* p = me.Get()) p->CloseUI();
        });
    Refresh();
    if (km::GameObject* o = goPlay.Get()) o->SetActive(true);
    if (km::GameObject* o = goLoading.Get()) o->SetActive(false);
}

void DailyGoldAdController::Refresh() {
    const int count = corvane::Player::instance().TodayCount();
    // With a count of 2, cells 0 and 1 are done, cell 2 is current and the rest are neither. Once
    // the count reaches the number of cells, none is current.
    for (size_t i = 0; i < itemCtrls.size(); ++i) {
        const int index = static_cast<int>(i);
        if (DailyGoldItemCtrl* cell = itemCtrls[i].Get())
            cell->InitData(index, index == count, index < count);
    }
    // A quarter per watched ad: a count of 3 gives 0.75, and 4 gives 1.0.
    if (km::Slider* s = slider.Get()) s->SetValue(static_cast<float>(count) * 0.25f);
}

void DailyGoldAdController::PlayAds() {
    if (!CSAdManager::Instance().CanPlayTodayGoldAD() || !AdManager::IsInitialized()) return;
    // The spinner object doubles as the busy flag: while it is active, another press is ignored.
    if (km::GameObject* spinner = goLoading.Get(); spinner && spinner->IsActiveSelf()) return;
    const km::Handle<DailyGoldAdController> me = GetHandleAs<DailyGoldAdController>();
    // The same member serves each press, so its settings are written again before Press.
    RewardedAdButton& ad = ad_;
    ad.owner = GetHandleAs<km::Component>();
    ad.button = btnAd;
    ad.neighbours = {};
    ad.playFace = goPlay;
    ad.spinner = goLoading;
    ad.needsInit = true;
    ad.timeout = kTimeout;
    ad.adTimeout = kTimeout;
    ad.report = RewardedAdButton::Report::None;
    ad.tip = RewardedAdButton::Tip::SharedTips;
    ad.onGranted = [me] {
        if (DailyGoldAdController* p = me.Get()) p->OnAdSuccess();
    };
    ad.Press();
}

void DailyGoldAdController::OnAdSuccess() {
    corvane::Player& player = corvane::Player::instance();
    CSAdManager& gates = CSAdManager::Instance();
    // The payment comes before the count goes up, because the amount is looked up by the index of
    // the ad just watched. With a count of 1 it pays the amount for index 1, the figure cell 1
    // shows.
    player.SetDollars(player.dollars() + gates.GetDailyGold(player.TodayCount()));
    PracticeMainPanel* hub = mParentPanel.Get();
    if (hub) hub->SetCoins();
    player.SetTodayTime(corvane::DateText::Today());
    player.SetTodayCount(player.TodayCount() + 1);
    Refresh();
    // Asked after the new date and count are stored, so the answer can take this ad into account.
    if (hub && !gates.CanPlayTodayGoldAD()) hub->HideDailyGold();
}

void DailyGoldAdController::CloseUI() {
    km::GameObject::Destroy(GetGameObject());
    AdManager::SetBannerVisible(true);
    if (PracticeMainPanel* hub = mParentPanel.Get()) hub->ShowWeaponList(true);
}

KM_COMPONENT(DailyGoldAdController, "DailyGoldAdController",
             km::Field("btnAd", &DailyGoldAdController::btnAd),
             km::Field("itemCtrls", &DailyGoldAdController::itemCtrls),
             km::Field("slider", &DailyGoldAdController::slider),
             km::Field("btnClose", &DailyGoldAdController::btnClose),
             km::Field("goLoading", &DailyGoldAdController::goLoading),
             km::Field("goPlay", &DailyGoldAdController::goPlay),
             km::Field("mParentPanel", &DailyGoldAdController::mParentPanel),
             km::Op("PlayAds", &DailyGoldAdController::PlayAds),
             km::Op("CloseUI", &DailyGoldAdController::CloseUI));
