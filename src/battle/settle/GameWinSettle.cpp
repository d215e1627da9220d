/*
 * Runs the settlement of a match by grade: stars, score, dollars, an optional buff and then the
 * continuation. SettleAniPlay starts the main clip, whose events call back into PlayFigureAni and
 * the star methods, while a timer of the clip's length leads to OnDouble and then OnSettle. The
 * base dollars and the buff share are paid separately, guarded by figurePaid_ and doubled_.
 * Continue pays whatever the animation has not reached yet, so leaving early costs the player
 * nothing.
 */
#include "battle/settle/GameWinSettle.h"

#include <string>

#include "battle/settle/SettleWidgets.h"
#include "battle/view/ShootView.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/tween/Tweens.h"
#include "frame/async/CorvaneGame.h"
#include "frame/sound/SoundManager.h"
#include "rewards/RewardRandomInfo.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdPerception.h"
#include "services/bridge/GMSExt.h"

using Qel::Sound::MuteType;
using Qel::Sound::SoundEnum;
using Qel::Sound::SoundManager;

namespace {

void PlayEffect(SoundEnum se) {
    const std::string_view name = Qel::Sound::SoundEnumName(se);
    if (!name.empty()) SoundManager::Instance().Play(std::string(name), MuteType::SoundEff, false, 1.0f);
}

}  // namespace

// animation is the clip player on this same object and drives the whole sequence; ani is a
// separate, content-bound player that PlayAni restarts for the stars.
void GameWinSettle::Awake() {
    if (auto* player = GetGameObject()->GetComponent<km::ClipPlayer>())
        animation = player->GetHandleAs<km::ClipPlayer>();
    if (km::Text* t = score.Get()) t->SetText("SCORE");
}

int32_t GameWinSettle::Level() const {
    return settle::LevelOf(view.Get());
}

int32_t GameWinSettle::SettleCoin(const Qel::Data::PlayerShootParam& param) {
    return settle::GradeCoins(param.phase, false);
}

void GameWinSettle::SettleAniPlay(const Qel::Data::PlayerShootParam& param, std::function<void()> callBack) {
    // Stored before anything else because the losing path below can reach PayPending at once, and
    // that decides by param_.winLose.
    param_ = param;
    continuation_.Set(std::move(callBack));
    if (km::Button* b = mButton.Get()) {
        const km::Handle<GameWinSettle> self = GetHandleAs<GameWinSettle>();
        b->OnClick().Add([self] {
            if (GameWinSettle* p = self.Get()) p->Continue();
        });
    }
    // A loss skips the presentation and goes straight to closing; PayPending then credits nothing.
    if (param.winLose != WinOrLose::Win) {
        OnSettle(nullptr);
        return;
    }
    if (km::Text* t = acquireDollars.Get()) t->SetText("0");
    if (fx) km::Instantiate(*fx);
    winOrLoeseMuisic("SE_RESULT_WIN", 1.0f);
    if (km::Text* t = currScore.Get()) t->SetText("Score " + std::to_string(param.score));
    // Each grade includes the stars of the lower ones and lights three entries of list per star:
    // Silver shows two stars and the first six entries. Other phases show none.
    switch (param.phase) {
        case ShootPhase::Copper:
            settle::SetActive(star_1, true);
            SetActiveStar(3);
            break;
        case ShootPhase::Silver:
            settle::SetActive(star_1, true);
            settle::SetActive(star_2, true);
            SetActiveStar(6);
            break;
        case ShootPhase::Gold:
            settle::SetActive(star_1, true);
            settle::SetActive(star_2, true);
            settle::SetActive(star_3, true);
            SetActiveStar(9);
            break;
        default:
            break;
    }
    km::ClipPlayer* player = animation.Get();
    // Stays 0 without a clip, in which case the buff step follows with no wait for an animation.
    float length = 0.0f;
    if (player && player->GetClip()) {
        player->Play();
        length = player->GetClip()->Length();
    }
    const km::Handle<GameWinSettle> self = GetHandleAs<GameWinSettle>();
    const km::TweenTarget owner(GetGameObject());
    km::Tweens::DelayedCall(owner, length, [self, owner] {
        GameWinSettle* p = self.Get();
        if (!p) return;
        const float d = p->OnDouble();
        // The wait covers the tips, if there were any, plus a fixed pause; with no buff d is 0 and
        // only the pause is left.
        km::Tweens::DelayedCall(owner, d + kCloseAfterDouble, [self] {
            if (GameWinSettle* q = self.Get()) q->OnSettle(nullptr);
        });
    });
}

// Pays only the part above the base, since PlayFigureAni or PayPending pays the base itself. With
// d 50 and m 3 it credits 100, which makes 150 in total whichever part is paid first. Returns the
// length of the tips, or 0 when no buff is pending.
float GameWinSettle::OnDouble() {
    const int32_t level = Level();
    const int32_t item = settle::PendingBuff(level);
    if (item == 0) return 0.0f;
    // Comes after PendingBuff has read the item, because the reset removes it. Together with
    // doubled_ this keeps PayPending from paying the share again.
    RewardRandomInfo::Reset(level);
    doubled_ = true;
    const int32_t m = settle::BuffMultiplier(item);
    const float length = settle::ShowDoubleTips(doubleTips, m == 2 ? buff_1_new : buff_2_new);
    const int32_t d = settle::WithBonus(SettleCoin(param_));
    settle::CreditTempCoins(d * (m - 1));
    const km::Handle<GameWinSettle> self = GetHandleAs<GameWinSettle>();
    // The counter moves on from d to d * m a third of the way into the tips; with tips of 1.5 s
    // that is after 0.5 s.
    km::Tweens::DelayedCall(km::TweenTarget(GetGameObject()), length / 3.0f, [self, d, m] {
        if (GameWinSettle* p = self.Get())
            settle::ShowCount(p->acquireDollars, static_cast<float>(d), static_cast<float>(d * m),
                              kCountUpTime, p->GetGameObject());
    });
    return length;
}

// Clip event that pays the base and counts it up, taking longer for a higher grade. If it fires
// again, or after an early Continue, the count is replayed but figurePaid_ prevents a second
// credit.
void GameWinSettle::PlayFigureAni() {
    PlayEffect(SoundEnum::SE_SCORE_SHOW);
    float time = 0.0f;
    switch (param_.phase) {
        case ShootPhase::Copper:
            time = 0.14f;
            break;
        case ShootPhase::Silver:
            time = 0.78f;
            break;
        case ShootPhase::Gold:
            time = 0.87f;
            break;
        default:
            break;
    }
    // OnDouble and PayPending derive the base by this same expression; all three must stay alike,
    // or the amount shown and the amount paid drift apart.
    const int32_t d = settle::WithBonus(SettleCoin(param_));
    if (!figurePaid_) {
        figurePaid_ = true;
        settle::CreditTempCoins(d);
    }
    settle::ShowCount(acquireDollars, 0.0f, static_cast<float>(d), time, GetGameObject());
}

// Sets the flags for all three star events, so the clip has to fire this one before the Silver and
// Glod events. For Silver the flags are true, true, false, and the third event then does nothing.
void GameWinSettle::SettleAniEventCopper() {
    isPlay1 = param_.phase == ShootPhase::Copper || param_.phase == ShootPhase::Silver ||
              param_.phase == ShootPhase::Gold;
    isPlay2 = param_.phase == ShootPhase::Silver || param_.phase == ShootPhase::Gold;
    isPlay3 = param_.phase == ShootPhase::Gold;
    PlayAni(isPlay1, nullptr);
}

void GameWinSettle::SettleAniEventSilver() {
    PlayAni(isPlay2, nullptr);
}

void GameWinSettle::SettleAniEventGlod() {
    PlayAni(isPlay3, nullptr);
}

void GameWinSettle::OnSettleStart() {
    PlayEffect(SoundEnum::SE_SETTLE_START);
}

void GameWinSettle::OnScoreShow() {
    PlayEffect(SoundEnum::SE_SCORE_SHOW);
}

void GameWinSettle::PlaySound(SoundEnum sound) {
    PlayEffect(sound);
}

// index is a count, not a position: 6 activates entries 0 to 5, and a shorter list simply ends the
// loop sooner.
void GameWinSettle::SetActiveStar(int index) {
    for (int i = 0; i < index && i < static_cast<int>(list.size()); ++i)
        settle::SetActive(list[static_cast<size_t>(i)], true);
}

void GameWinSettle::winOrLoeseMuisic(const std::string& name, float delayTime) {
    SoundManager::Instance().Play(name, MuteType::SoundEff, false, 1.0f);
    // The lobby music hangs on a tween of the panel object, but its callback uses nothing of the
    // panel itself.
    km::Tweens::DelayedCall(km::TweenTarget(GetGameObject()), delayTime, [] {
        SoundManager::Instance().Play(std::string(Qel::Sound::SoundEnumName(SoundEnum::BGM_LOBBY)),
                                      MuteType::BG, true, 1.0f);
    });
}

void GameWinSettle::PlayAni(bool isPlay, km::GameObject*) {
    if (!isPlay) return;
    if (km::ClipPlayer* p = ani.Get()) {
        // Rewound first because the same clip serves each star in turn and has to start from its
        // beginning.
        p->Rewind();
        p->Play();
    }
    PlayEffect(SoundEnum::SE_STAR);
}

// Shows five steps of a tenth, then jumps to the full value: 250 gives 25, 50, 75, 100, 125 and
// then 250, with the callback about 1 s after the start. Integer division makes the step 0 for
// values below 10. It changes only the text and credits nothing.
km::Routine GameWinSettle::Change(int vaule, std::function<void()> callBack) {
    const int step = vaule / 10;
    for (int i = 1; i <= 5; ++i) {
        if (km::Text* t = acquireDollars.Get()) t->SetText(std::to_string(step * i));
        co_await km::WaitSeconds{0.1};
    }
    if (km::Text* t = acquireDollars.Get()) t->SetText(std::to_string(vaule));
    co_await km::WaitSeconds{0.5};
    if (callBack) callBack();
}

// Catches up on both payments. If the player continues before the figure event with d 80 and a
// multiplier of 2, it credits 80 and then 80 more; after a full animation both flags are set and
// it adds nothing. Each flag is set before its credit.
void GameWinSettle::PayPending() {
    if (param_.winLose != WinOrLose::Win) return;
    const int32_t d = settle::WithBonus(SettleCoin(param_));
    if (!figurePaid_) {
        figurePaid_ = true;
        settle::CreditTempCoins(d);
    }
    if (!doubled_) {
        doubled_ = true;
        const int32_t level = Level();
        if (const int32_t item = settle::PendingBuff(level)) {
            RewardRandomInfo::Reset(level);
            settle::CreditTempCoins(d * (settle::BuffMultiplier(item) - 1));
        }
    }
}

void GameWinSettle::Continue() {
    if (continuation_.HasRun()) return;
    // Must come before Run, so that the dollars are in place when the match moves on.
    PayPending();
    continuation_.Run();
}

void GameWinSettle::OnSettle(std::function<void()> callBack) {
    // A null callback keeps the one given to SettleAniPlay, which is how both internal calls use
    // it; another one replaces it.
    if (callBack) continuation_.Set(std::move(callBack));
    // Stops the closing timer when the continue button has already finished the panel.
    if (continuation_.HasRun()) return;
    if (AdPerception::isOverNoAdLevel() && AdManager::interstitialAdState() == AdManager::AdState::Loaded) {
        const km::Handle<GameWinSettle> self = GetHandleAs<GameWinSettle>();
        settle::ShowLevelEndInterstitial(
            GetGameObject()->GetHandle(), mButton,
            [self] {
                if (GameWinSettle* p = self.Get()) p->Continue();
            },
            true);
        // The panel stays visible here, and Continue waits for the advert helper's callback.
        return;
    }
    GetGameObject()->SetActive(false);
    Continue();
}

// The Op names are the clip events' targets, so a renamed one would no longer be found by its
// clip. view is not bound here and has to be assigned from code for Level to work.
KM_COMPONENT(GameWinSettle, "GameWinSettle", km::Field("star_1", &GameWinSettle::star_1),
             km::Field("star_2", &GameWinSettle::star_2), km::Field("star_3", &GameWinSettle::star_3),
             km::Field("currScore", &GameWinSettle::currScore),
             km::Field("acquireDollars", &GameWinSettle::acquireDollars),
             km::Field("ani", &GameWinSettle::ani), km::Field("fx", &GameWinSettle::fx),
             km::Field("mCamera", &GameWinSettle::mCamera), km::Field("list", &GameWinSettle::list),
             km::Field("score", &GameWinSettle::score), km::Field("doubleTips", &GameWinSettle::doubleTips),
             km::Field("buff_1", &GameWinSettle::buff_1), km::Field("buff_2", &GameWinSettle::buff_2),
             km::Field("buff_1_new", &GameWinSettle::buff_1_new),
             km::Field("buff_2_new", &GameWinSettle::buff_2_new),
             km::Field("mButton", &GameWinSettle::mButton),
             km::Op("PlayFigureAni", &GameWinSettle::PlayFigureAni),
             km::Op("SettleAniEventCopper", &GameWinSettle::SettleAniEventCopper),
             km::Op("SettleAniEventSilver", &GameWinSettle::SettleAniEventSilver),
             km::Op("SettleAniEventGlod", &GameWinSettle::SettleAniEventGlod),
             km::Op("OnSettleStart", &GameWinSettle::OnSettleStart),
             km::Op("OnScoreShow", &GameWinSettle::OnScoreShow),
             km::Op("PlaySound", &GameWinSettle::PlaySound));
