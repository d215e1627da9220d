/*
 * Presents one challenge before play and lets the player open a box for a random bonus.
 * showEnterView has to run first: it stores the challenge and the load callback, and sets
 * constraintType and type, which later choose the bonus. getAwardLevel divides the levels: below
 * it the box gives nothing, at it the box is free and the play button waits for it, above it the
 * box opens through a rewarded ad. The bonus is left in Global::awardDic under the level's ID.
 */
#include "menu/entry/EnterView.h"

#include <string>

#include <fmt/format.h>

#include "data/TableData.h"
#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/events/Messenger.h"
#include "engine/tween/Tweens.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/Global.h"
#include "menu/PhysicalContrl.h"
#include "menu/entry/EntrySteps.h"
#include "services/bridge/GMSExt.h"
#include "ui/UIEnum.h"

namespace {

// Leaves the button visible but stops it from reacting, whereas ShowPlay switches the whole
// object.
void SetUsable(const km::Handle<km::Button>& button, bool on) {
    if (km::Button* b = button.Get()) b->interactable = on;
}

void ShowPlay(const km::Handle<km::Button>& button, bool on) {
    if (km::Button* b = button.Get()) b->GetGameObject()->SetActive(on);
}

// Shows a marker and writes `text` into its first child's text.
void ShowAward(const km::Handle<km::GameObject>& marker, const std::string& text) {
    km::GameObject* obj = marker.Get();
    if (!obj) return;
    obj->SetActive(true);
    km::Transform& t = obj->GetTransform();
    // A marker without children is still shown, just without a text.
    if (t.GetChildCount() == 0) return;
    if (km::Text* label = t.GetChild(0)->GetGameObject()->GetComponent<km::Text>()) label->SetText(text);
}

}  // namespace

void EnterView::Awake() {
    entrysteps::BindButtons(*this);
}

// Both arguments are stored before the null check, so a null challenge also replaces the previous
// one and later bonus draws record nothing.
void EnterView::showEnterView(const corvane::ChallengeDataDefine* challenge, Loader loadScene) {
    _challenge = challenge;
    _loadScene = std::move(loadScene);
    if (!challenge) {
        km::Log::Error("EnterView: no challenge row to show");
        return;
    }
    if (km::Text* caption = StageNum.Get()) caption->SetText(std::to_string(challenge->ID));
    constraintType = challenge->ConstraintType;
    if (constraintType == 1)
        if (km::Image* stripe = horizontalStripe.Get()) stripe->SetSprite(horizontalStripeRed);
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::LevelDefine* level = tables ? tables->GetLevelByID(challenge->ID) : nullptr;
    // Without a Level row the type is -1, which matches no weapon bonus; a challenge with
    // constraintType 1 can still give time.
    type = level ? level->fittedWeapon : -1;
    // Resets the ratio so that a range bonus won for an earlier challenge does not carry over.
    corvane::Player::instance().SetShotgunRangeRatio(1.0f);
    entrysteps::ShowWeaponKind(weaponType, challenge->ID, commonWeapon, sprayer);
    EnterAniPlay(challenge->ID);
}

// With getAwardLevel 5, level 4 plays the default clip and returns, level 5 hides the play button
// until the box is opened, and level 6 shows it at once with the box animation.
void EnterView::EnterAniPlay(int32_t level) {
    if (level < getAwardLevel) {
        if (km::ClipPlayer* a = mainAni.Get()) a->Play();
        return;
    }
    ShowPlay(btnPlay, level != getAwardLevel);
    if (km::Image* ring = lightCircul.Get())
        km::Tweens::RotateAroundLocal(ring->GetGameObject(), {0.0f, 0.0f, 1.0f}, 360.0f, 5.0).SetLoops(-1);
    if (km::ClipPlayer* a = mainAni.Get()) a->Play(kEnterAni);
    if (km::ClipPlayer* box = ani.Get()) box->Play(kBoxEnterAni);
}

// Uses the same level split as EnterAniPlay. Without a challenge the ID counts as 0.
void EnterView::OnClickAd() {
    const int32_t id = _challenge ? _challenge->ID : 0;
    if (id < getAwardLevel) {
        if (km::ClipPlayer* box = ani.Get()) box->Play(kTipsAni);
        return;
    }
    if (id == getAwardLevel) {
        // Disabled before the box opens, so a second press cannot draw another bonus.
        SetUsable(btnAD, false);
        OpenBox();
        // The delayed call goes through a handle, so it does nothing if the view is gone when
        // kPlayDelay ends.
        const km::Handle<EnterView> me = GetHandleAs<EnterView>();
        km::Tweens::DelayedCall(GetGameObject(), kPlayDelay, [me] {
            if (EnterView* p = me.Get()) ShowPlay(p->btnPlay, true);
        });
        return;
    }

    const km::Handle<EnterView> me = GetHandleAs<EnterView>();
    // Set up again on each press and before Press, so the callback is in place when the ad
    // reports. The button stays usable until that callback opens the box, which allows another try
    // if no reward comes.
    entrysteps::SetUpRollerAd(boxAd_, *this, RewardedAdButton::Report::EveryResult, false, [me] {
        EnterView* p = me.Get();
        if (!p) return;
        SetUsable(p->btnAD, false);
        p->OpenBox();
    });
    boxAd_.Press();
}

void EnterView::OpenBox() {
    entrysteps::PlayBoxOpenClip(GetGameObject(), ani);
    SetAwardType();
}

// The time constraint is tested before the weapon type, so such a challenge gives seconds whatever
// weapon it fits. With a = 2 it shows "+10s" and stores 10, while type 0 shows "X2" and stores 2.
void EnterView::SetAwardType() {
    const int32_t a = km::Random::Global().Range(1, 4);
    // Cleared before any return, so the map holds at most the bonus of this draw and is empty when
    // no case matches.
    Global::awardDic.clear();
    if (!_challenge) return;
    corvane::Player& player = corvane::Player::instance();
    int32_t value = 0;
    if (constraintType == 1) {
        value = 5 * a;
        ShowAward(award_time, fmt::format("+{0}{1}", value, "s"));
    } else if (type == 0) {
        value = a;
        ShowAward(award_bullet, fmt::format("X{0}", value));
    } else if (type == 2) {
        value = 5 * a;
        ShowAward(award_range, fmt::format("+{0}{1}", value, "%"));
        player.SetShotgunRangeRatio(1.0f + 0.5f * static_cast<float>(a));
    } else {
        return;
    }
    Global::awardDic[_challenge->ID] = value;
}

void EnterView::TipOfNoEnoughCoin() {
    RewardedAdButton::ShowPurchaseTip(NoEnoughCoin);
}

void EnterView::CloseSelf() {
    entrysteps::CloseAfterClip(GetGameObject(), mainAni, kDisappearAni);
}

// The stamina check comes first, so a refused start neither loads the scene nor announces the
// battle UI. The loader is called before the broadcast, and it receives the stored challenge even
// when that is null. The level start is logged just for a positive ID.
void EnterView::OnClickPlay() {
    if (entrysteps::StaminaExhausted(GetGameObject())) return;
    if (_loadScene) _loadScene(_challenge);
    km::Messenger::Broadcast(kUiOpen, UIEnum(UIEnum::Battle));
    if (_challenge && _challenge->ID > 0) GMSExt::LogLevelStart(_challenge->ID);
}

KM_COMPONENT(EnterView, "EnterView", km::Field("StageNum", &EnterView::StageNum),
             km::Field("btnClose", &EnterView::btnClose), km::Field("btnPlay", &EnterView::btnPlay),
             km::Field("loading", &EnterView::loading), km::Field("play", &EnterView::play),
             km::Field("lightCircul", &EnterView::lightCircul),
             km::Field("awardCount", &EnterView::awardCount), km::Field("mainAni", &EnterView::mainAni),
             km::Field("ani", &EnterView::ani), km::Field("btnAD", &EnterView::btnAD),
             km::Field("bulletCount", &EnterView::bulletCount),
             km::Field("getAwardLevel", &EnterView::getAwardLevel),
             km::Field("weaponType", &EnterView::weaponType), km::Field("sprayer", &EnterView::sprayer),
             km::Field("commonWeapon", &EnterView::commonWeapon),
             km::Field("award_bullet", &EnterView::award_bullet),
             km::Field("award_range", &EnterView::award_range),
             km::Field("award_time", &EnterView::award_time), km::Field("allWaves", &EnterView::allWaves),
             km::Field("horizontalStripe", &EnterView::horizontalStripe),
             km::Field("horizontalStripeRed", &EnterView::horizontalStripeRed),
             km::Op("CloseSelf", &EnterView::CloseSelf), km::Op("OnClickAd", &EnterView::OnClickAd),
             km::Op("OnClickPlay", &EnterView::OnClickPlay));
