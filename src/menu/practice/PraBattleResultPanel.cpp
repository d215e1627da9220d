/*
 * Runs the practice result panel: its buttons, the rewarded ad that doubles the coins, and the way
 * back to the menu. A press on the ad button goes to ad_, which reports a granted reward through
 * onGranted to DoubleReward; that pays out, then starts the fly-in and CountUp. sumCoins is both
 * the amount paid and the start of the count, and IsDouble tells the count's end who refreshes the
 * balance. Both ways out cancel the ad timeout first.
 */
#include "menu/practice/PraBattleResultPanel.h"

#include <cmath>

#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "menu/practice/CsGameView.h"
#include "ui/widgets/HandleSteps.h"
#include "ui/widgets/SettleFx.h"

namespace {

void Show(const km::Handle<km::GameObject>& h, bool on) {
    if (km::GameObject* o = h.Get()) o->SetActive(on);
}

}  // namespace

// The sign is taken off first so that no comma can follow it: -123 stays "-123" and does not
// become "-,123".
std::string PraBattleResultPanel::GroupedNumber(int64_t value) {
    const bool negative = value < 0;
    std::string digits = std::to_string(negative ? -value : value);
    // Works from the right, so an insertion does not shift the places still to come: 1234567
    // becomes "1234,567" at i = 4 and "1,234,567" at i = 1.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<size_t>(i), ",");
    return negative ? "-" + digits : digits;
}

// Both outcome groups and their button groups start hidden. The ad button starts disabled, so it
// cannot be pressed before Start has set up ad_.
void PraBattleResultPanel::Awake() {
    for (const auto& o : {go_Win, go_fail, goBtnSuccess, goBtnFail})
        Show(o, false);
    if (km::Button* b = btn_AD.Get()) b->interactable = false;
}

void PraBattleResultPanel::Start() {
    // The dollars are read once the panel runs (not when a template is only being checked).
    SetCoins();
    const km::Handle<PraBattleResultPanel> me = GetHandleAs<PraBattleResultPanel>();
    // Three different buttons leave the panel the same way.
    BindClick(btn_next, me, &PraBattleResultPanel::EnterMainPanel);
    BindClick(btnNextNoAD, me, &PraBattleResultPanel::EnterMainPanel);
    BindClick(btn_next_fail, me, &PraBattleResultPanel::EnterMainPanel);
    BindClick(btn_replay, me, &PraBattleResultPanel::OnReplay);
    BindClick(btn_AD, me, &PraBattleResultPanel::OnClickAd);

    // ad_ is given handles to the button and its two faces, along with two separate time limits,
    // kAdTimeout and kAdWait.
    ad_.owner = GetHandleAs<km::Component>();
    ad_.button = btn_AD;
    ad_.playFace = goPlay;
    ad_.spinner = goLoading;
    ad_.needsInit = true;
    ad_.timeout = kAdTimeout;
    ad_.adTimeout = kAdWait;
    ad_.tag = std::string(GMSExt::REWARDEDAD_TAG_CS_DOUBLE_GOLD);
    ad_.type = RewardedAdType::CS_DOUBLE_GOLD;
    ad_.report = RewardedAdButton::Report::Success;
    ad_.tip = RewardedAdButton::Tip::SharedTips;
    // Goes with DoubleReward disabling the button: DoubleReward does not test IsDouble, so a
    // second grant would pay sumCoins again.
    ad_.keepLockedOnSuccess = true;
    ad_.onGranted = [me] {
        if (PraBattleResultPanel* p = me.Get()) p->DoubleReward();
    };
}

void PraBattleResultPanel::OnDestroy() {
    // Stops a count still running, so it does not go on after the panel.
    km::Tweens::Kill(lTDescr);
    for (const auto& fx : {go_fx_left, go_fx_right})
        if (km::GameObject* o = fx.Get()) km::GameObject::Destroy(o);
}

// Shows the player's stored dollars, so it has to run after a change to them to have any effect.
void PraBattleResultPanel::SetCoins() {
    if (km::Text* t = coins.Get())
        t->SetText(Global::CurrencyScaleConversion(corvane::Player::instance().dollars()));
}

// Only starts the ad; nothing is paid until onGranted runs.
void PraBattleResultPanel::OnClickAd() {
    ad_.Press();
}

// Pays before any animation starts, so leaving during the fly-in does not lose the coins. With
// 1000 dollars and sumCoins = 250 the balance becomes 1250 while the total counts from 250 to 500.
void PraBattleResultPanel::DoubleReward() {
    const glm::vec4 grey{1.0f, 1.0f, 1.0f, 0.5f};
    if (km::Image* img = mImgAd.Get()) img->color = grey;
    if (km::Button* b = btn_AD.Get()) {
        b->interactable = false;
        if (km::Image* img = b->GetGameObject()->GetComponent<km::Image>()) img->color = grey;
    }
    corvane::Player& player = corvane::Player::instance();
    player.SetDollars(player.dollars() + sumCoins);
    // Set before CountUp, whose completion step tests it.
    IsDouble = true;
    if (FlyIconAnim* fly = flyIconCtrl.Get()) {
        const km::Handle<PraBattleResultPanel> me = GetHandleAs<PraBattleResultPanel>();
        // Assigned before Play so that the end of the fly-in cannot be missed; the balance text
        // keeps its old value until then.
        fly->Complete = [me] {
            if (PraBattleResultPanel* p = me.Get()) p->SetCoins();
        };
        fly->Play();
    } else {
        SetCoins();  // no fly-in on this panel: the dollars refresh at once
    }
    CountUp();
}

void PraBattleResultPanel::CountUp() {
    // A count already running is stopped first, otherwise two tweens would write the same text.
    km::Tweens::Kill(lTDescr);
    const km::Handle<PraBattleResultPanel> me = GetHandleAs<PraBattleResultPanel>();
    const float from = static_cast<float>(sumCoins);
    lTDescr = km::Tweens::Value(
                  from, from * 2.0f, kCountTime,
                  [me](float v) {
                      PraBattleResultPanel* p = me.Get();
                      // Fractions are rounded up, so 250.2 shows as 251, and the last value is the
                      // exact double. The panel and the label are looked up on each step because
                      // either may be gone.
                      if (km::Text* t = p ? p->totalCoins.Get() : nullptr)
                          t->SetText(GroupedNumber(static_cast<int64_t>(std::ceil(v))));
                  },
                  GetGameObject())
                  .SetDelay(kCountDelay)
                  .OnComplete([me] {
                      PraBattleResultPanel* p = me.Get();
                      // After DoubleReward this does nothing: the fly-in, or the direct call that
                      // replaces it, already refreshes the balance.
                      if (p && !p->IsDouble) p->SetCoins();
                  });
}

// Passes the request to the view that opened the panel; with no view left, only the timeout is
// cancelled.
void PraBattleResultPanel::OnReplay() {
    ad_.CancelTimeout();
    if (CsGameView* view = csView.Get()) view->OnLevelEnter();
}

void PraBattleResultPanel::EnterMainPanel() {
    ad_.CancelTimeout();
    // The panel is gone after this line, so no member may be used below it. That is why ad_ is
    // dealt with first, and the notification goes out when the panel no longer exists.
    km::GameObject::DestroyImmediate(GetGameObject());
    OrvexFacade::Instance().SendNotification("ready");
}

// The number is cast unchecked, so the caller has to pass a SoundEnum value.
void PraBattleResultPanel::AniEventEnter(int32_t sound) {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(static_cast<Qel::Sound::SoundEnum>(sound), false);
}

// Receives the handles of both effect copies, which OnDestroy destroys.
void PraBattleResultPanel::PlaySettleFx() {
    SettleFx::PlayFromTemplate(goFx.get(), GetGameObject(), go_fx_left, go_fx_right);
}

// AniEventEnter and PlaySettleFx are registered as ops, which makes them callable by name.
KM_COMPONENT(
    PraBattleResultPanel, "PraBattleResultPanel", km::Field("killCoins", &PraBattleResultPanel::killCoins),
    km::Field("headShotCoins", &PraBattleResultPanel::headShotCoins),
    km::Field("hpCoins", &PraBattleResultPanel::hpCoins),
    km::Field("levelCoins", &PraBattleResultPanel::levelCoins),
    km::Field("totalCoins", &PraBattleResultPanel::totalCoins),
    km::Field("currLevel", &PraBattleResultPanel::currLevel),
    km::Field("mAnimation", &PraBattleResultPanel::mAnimation),
    km::Field("btn_next", &PraBattleResultPanel::btn_next),
    km::Field("flyIconCtrl", &PraBattleResultPanel::flyIconCtrl),
    km::Field("btn_replay", &PraBattleResultPanel::btn_replay),
    km::Field("btn_next_fail", &PraBattleResultPanel::btn_next_fail),
    km::Field("go_Win", &PraBattleResultPanel::go_Win), km::Field("go_fail", &PraBattleResultPanel::go_fail),
    km::Field("goFx", &PraBattleResultPanel::goFx), km::Field("btn_AD", &PraBattleResultPanel::btn_AD),
    km::Field("goLoading", &PraBattleResultPanel::goLoading),
    km::Field("goPlay", &PraBattleResultPanel::goPlay),
    km::Field("goBtnSuccess", &PraBattleResultPanel::goBtnSuccess),
    km::Field("goBtnFail", &PraBattleResultPanel::goBtnFail),
    km::Field("mImgAd", &PraBattleResultPanel::mImgAd), km::Field("coins", &PraBattleResultPanel::coins),
    km::Field("aniDouble", &PraBattleResultPanel::aniDouble),
    km::Field("goHasAd", &PraBattleResultPanel::goHasAd), km::Field("goNoAd", &PraBattleResultPanel::goNoAd),
    km::Field("btnNextNoAD", &PraBattleResultPanel::btnNextNoAD),
    km::Field("coinImg", &PraBattleResultPanel::coinImg),
    km::Op("AniEventEnter", &PraBattleResultPanel::AniEventEnter),
    km::Op("PlaySettleFx", &PraBattleResultPanel::PlaySettleFx));
