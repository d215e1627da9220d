/*
 * Shows the stamina value with its countdown and offers a rewarded ad that refills it. Awake finds
 * the stamina controller, subscribes to its change callback and sets up the ad button; after that
 * the controller's reports drive the two texts, and the two buttons drive the refill and the
 * close. The panel ends by destroying its own object, and OnDestroy then gives the subscription
 * back.
 */
#include "menu/StrengthGainPanel.h"

#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/prefs/Preferences.h"
#include "frame/startup/Global.h"
#include "frame/util/FrameUtils.h"
#include "menu/PhysicalContrl.h"
#include "services/ads/AdManager.h"

void StrengthGainPanel::Awake() {
    const km::Handle<StrengthGainPanel> me = GetHandleAs<StrengthGainPanel>();
    km::GameObject* global = km::GameObject::Find("Global");
    PhysicalContrl* ctrl = global ? global->GetComponent<PhysicalContrl>() : nullptr;
    // Leaving here keeps listening_ false, so OnDestroy does not try to remove a callback that was
    // never added.
    if (!ctrl) {
        km::GameObject::Destroy(GetGameObject());
        return;
    }
    mPhyValueCtrl = ctrl->GetHandleAs<PhysicalContrl>();
    // The callbacks capture a handle instead of this, so a call that comes after the panel is gone
    // finds null and does nothing.
    changeToken_ = ctrl->OnChange.Add([me](int32_t value, const std::string& text, bool show) {
        if (StrengthGainPanel* panel = me.Get()) panel->OnCountDown(value, text, show);
    });
    listening_ = true;

    if (km::Button* close = btnClose.Get())
        close->OnClick().Add([me] {
            if (StrengthGainPanel* panel = me.Get()) panel->OnClickClose();
        });
    if (km::Button* play = btnPlay.Get())
        play->OnClick().Add([me] {
            if (StrengthGainPanel* panel = me.Get()) panel->OnClickPLay();
        });
    if (km::GameObject* face = btnFlagPlay.Get()) face->SetActive(true);
    if (km::GameObject* spinner = btnFlagLoading.Get()) spinner->SetActive(false);

    refill_.owner = GetHandleAs<km::Component>();
    refill_.button = btnPlay;
    refill_.playFace = btnFlagPlay;
    refill_.spinner = btnFlagLoading;
    refill_.timeout = 5.0f;
    refill_.adTimeout = 5.0f;
    refill_.tag = "HP";
    refill_.type = RewardedAdType::HP;
    refill_.report = RewardedAdButton::Report::EveryResult;
    refill_.tip = RewardedAdButton::Tip::TipsOfNoAd;
    refill_.keepLockedOnSuccess = true;
    // The stamina is set first because the next line reads it back for the player. All the writes
    // come before the panel is looked up, so the refill is stored even if the panel has gone by
    // then.
    refill_.onGranted = [me] {
        PhysicalContrl::physicalVaule(Global::physicalStandard);
        corvane::Player::instance().SetHp(PhysicalContrl::physicalVaule());
        const int32_t now = Qel::Util::FrameUtils::GetCurrentTimeUnix();
        PhysicalContrl::preTimeStamp = now;
        km::Preferences::Instance().SetInt(Global::timeStampChange, now);
        if (StrengthGainPanel* panel = me.Get()) panel->OnClickClose();
    };
}

void StrengthGainPanel::OnDestroy() {
    if (!listening_) return;
    listening_ = false;
    if (PhysicalContrl* ctrl = mPhyValueCtrl.Get()) ctrl->OnChange.Remove(changeToken_);
}

// A report of 0 updates both texts and leaves the panel open; a report of 1 updates them and then
// closes it.
void StrengthGainPanel::OnCountDown(int32_t phyVaule, const std::string& countDown, bool isShow) {
    if (km::Text* text = countDownText.Get()) {
        text->SetText(countDown);
        text->SetEnabled(isShow);
    }
    if (km::Text* value = physicalVaule.Get()) value->SetText(std::to_string(phyVaule));
    if (phyVaule > 0) km::GameObject::Destroy(GetGameObject());
}

void StrengthGainPanel::OnClickPLay() {
    refill_.Press();
}

// A granted refill ends here too, so the cancel also runs on that path.
void StrengthGainPanel::OnClickClose() {
    AdManager::CancelRewardedAdLoadAndPlay();
    km::GameObject::Destroy(GetGameObject());
}

KM_COMPONENT(StrengthGainPanel, "StrengthGainPanel", km::Field("btnClose", &StrengthGainPanel::btnClose),
             km::Field("btnPlay", &StrengthGainPanel::btnPlay),
             km::Field("countDownText", &StrengthGainPanel::countDownText),
             km::Field("physicalVaule", &StrengthGainPanel::physicalVaule),
             km::Field("mPhyValueCtrl", &StrengthGainPanel::mPhyValueCtrl),
             km::Field("btnFlagPlay", &StrengthGainPanel::btnFlagPlay),
             km::Field("btnFlagLoading", &StrengthGainPanel::btnFlagLoading),
             km::Op("OnClickPLay", &StrengthGainPanel::OnClickPLay),
             km::Op("OnClickClose", &StrengthGainPanel::OnClickClose));
