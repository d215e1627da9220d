/*
 * Counts a gold amount up on a label and hands control back to the panel through OnReceivedGolds,
 * by one of two paths. The plain path locks the buttons and calls back at once; the ad path runs
 * through the shared rewarded button, credits the dollars in OnAdSuccess and calls back after a
 * delay. Deferred callbacks hold a handle instead of `this` and resolve it when they run, so a box
 * destroyed meanwhile is skipped.
 */
#include "rewards/box/OpenGoldBoxCtrl.h"

#include <cmath>
#include <string>

#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/tween/Tweens.h"
#include "frame/sound/SoundManager.h"
#include "services/ads/AdManager.h"
#include "services/bridge/GMSExt.h"

namespace {

void SetUsable(const km::Handle<km::Button>& b, bool on) {
    if (km::Button* button = b.Get()) button->interactable = on;
}

// Null for a null object as well as for one without children, so an unresolved handle can be
// passed straight in.
km::GameObject* FirstChild(km::GameObject* obj) {
    if (!obj || obj->GetTransform().GetChildCount() == 0) return nullptr;
    return obj->GetTransform().GetChild(0)->GetGameObject();
}

}  // namespace

void OpenGoldBoxCtrl::Awake() {
    const km::Handle<OpenGoldBoxCtrl> me = GetHandleAs<OpenGoldBoxCtrl>();
    if (km::Button* b = btnGet.Get())
        b->OnClick().Add([me] {
            if (OpenGoldBoxCtrl* box = me.Get()) box->OnClickGet();
        });
    if (km::Button* b = btnDouble.Get())
        b->OnClick().Add([me] {
            if (OpenGoldBoxCtrl* box = me.Get()) box->OnClickDouble();
        });
    if (km::Text* t = goldText.Get()) t->SetText("0");
}

void OpenGoldBoxCtrl::OnEnter() {
    if (km::ClipPlayer* a = mAnimation.Get()) a->Play(kEnterClip);
}

km::TweenHandle OpenGoldBoxCtrl::CountText(float from, float to) {
    const km::Handle<km::Text> text = goldText;
    // The number travels as a float, so whole amounts are exact up to 16777216; the credit in
    // OnAdSuccess is computed in integers and does not depend on this label.
    return km::Tweens::Value(
        from, to, kCountSeconds,
        [text](float v) {
            // The default rounding mode takes a half to its even neighbour.
            if (km::Text* t = text.Get()) t->SetText(std::to_string(static_cast<int64_t>(std::nearbyint(v))));
        },
        GetGameObject());
}

void OpenGoldBoxCtrl::PlayAniDollar() {
    // The running count is killed first, otherwise two tweens would write the same label in turn.
    LtdChange.Kill();
    LtdChange = CountText(0.0f, static_cast<float>(golds));
}

void OpenGoldBoxCtrl::PlaySound(Qel::Sound::SoundEnum sound) {
    const std::string_view name = Qel::Sound::SoundEnumName(sound);
    if (name.empty()) return;
    Qel::Sound::SoundManager::Instance().Play(std::string(name), Qel::Sound::MuteType::SoundEff, false, 1.0f);
}

void OpenGoldBoxCtrl::OnClickGet() {
    // Both buttons are locked before the callback, so a second press cannot hand over twice, and
    // nothing of the box is touched after it.
    SetUsable(btnGet, false);
    SetUsable(btnDouble, false);
    if (OnReceivedGolds) OnReceivedGolds();
}

void OpenGoldBoxCtrl::OnClickDouble() {
    const km::Handle<OpenGoldBoxCtrl> me = GetHandleAs<OpenGoldBoxCtrl>();
    ad_.owner = GetHandleAs<km::Component>();
    ad_.button = btnDouble;
    ad_.neighbours = {btnGet};
    ad_.spinner = rewardLoading;
    km::GameObject* turning = FirstChild(rewardLoading.Get());
    ad_.turning = turning ? turning->GetHandle() : km::Handle<km::GameObject>{};
    ad_.needsInit = false;
    ad_.timeout = kAdTimeout;
    ad_.adTimeout = kAdTimeout;
    ad_.tag = "DOUBLE";
    ad_.type = RewardedAdType::UnlimitFirePower;
    ad_.report = RewardedAdButton::Report::EveryResult;
    ad_.tip = RewardedAdButton::Tip::TipsOfNoAd;
    // The hand-over comes 2 s after the grant; with btnGet usable in between, a press would run
    // OnReceivedGolds a second time.
    ad_.keepLockedOnSuccess = true;
    ad_.onGranted = [me] {
        if (OpenGoldBoxCtrl* box = me.Get()) box->OnAdSuccess();
    };
    ad_.Press();
}

void OpenGoldBoxCtrl::OnAdSuccess() {
    corvane::Player& player = corvane::Player::instance();
    // Credited before the animation: golds = 500 adds 2000 at once while the label runs from 500
    // to 2000. Cancelling the tweens afterwards loses only the display and the callback, not the
    // money.
    player.SetDollars(player.dollars() + kAdMultiple * golds);
    LtdChange.Kill();
    LtdChange = CountText(static_cast<float>(golds), static_cast<float>(kAdMultiple * golds));
    const km::Handle<OpenGoldBoxCtrl> me = GetHandleAs<OpenGoldBoxCtrl>();
    ltdDelay.Kill();
    ltdDelay = km::Tweens::DelayedCall(GetGameObject(), kHandOverDelay, [me] {
        OpenGoldBoxCtrl* box = me.Get();
        if (box && box->OnReceivedGolds) box->OnReceivedGolds();
    });
}

void OpenGoldBoxCtrl::OnDestroy() {
    LtdChange.Kill();
    ltdDelay.Kill();
    // The ad manager is told to stop only when Cancel returns true.
    if (ad_.Cancel()) AdManager::CancelRewardedAdLoadAndPlay();
}

// The template fills the fields by these names. OnReceivedGolds is not among them, so code has to
// set it; while it is empty both paths skip the call.
KM_COMPONENT(OpenGoldBoxCtrl, "OpenGoldBoxCtrl", km::Field("btnGet", &OpenGoldBoxCtrl::btnGet),
             km::Field("btnDouble", &OpenGoldBoxCtrl::btnDouble),
             km::Field("goldText", &OpenGoldBoxCtrl::goldText), km::Field("golds", &OpenGoldBoxCtrl::golds),
             km::Field("mAnimation", &OpenGoldBoxCtrl::mAnimation),
             km::Field("rewardLoading", &OpenGoldBoxCtrl::rewardLoading),
             km::Op("OnEnter", &OpenGoldBoxCtrl::OnEnter),
             km::Op("PlayAniDollar", &OpenGoldBoxCtrl::PlayAniDollar),
             km::Op("PlaySound", &OpenGoldBoxCtrl::PlaySound));
