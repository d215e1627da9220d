/*
 * Counts a settlement's dollars and diamonds up on screen and then pays them out a single time,
 * plain or multiplied. The amounts come from one of the setters; PalyEnterAni clears the texts,
 * and PlayfigureAni counts them up and hands over to OnDouble for the lottery multiplier.
 * ReceiveCurrency pays at once, while ReceiveDoubleCurrency starts an advert wait that ends in
 * OnAdResult, the time-out or a plain receive. Both payments pass through SetCurrency and finish
 * in OnReceiveComplete. `isReward` and `isWinPanel` choose the target and the closing step, so
 * they must be set before the player can click.
 */
#include "battle/time/CountdownSettlement.h"

#include <cmath>
#include <string>

#include "battle/match/ShootMediator.h"
#include "battle/result/BattleResultPanel.h"
#include "battle/screens/WinOrLosePanel.h"
#include "battle/settle/SettleCoins.h"
#include "battle/view/ShootView.h"
#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "rewards/RewardRandomInfo.h"
#include "services/ads/AdManager.h"
#include "services/bridge/GMSExt.h"
#include "ui/UIManager.h"
#include "ui/tips/PurchaseTip.h"
#include "ui/widgets/HandleSteps.h"

namespace {

constexpr float kBuffCount = 0.5f;
constexpr float kDollarCount4 = 1.0f;
constexpr float kDiamondCount4 = 0.5f;
constexpr float kCompleteAfterCount = 1.5f;
// 36000 degrees in 100 seconds is one full turn per second, and the 3 second advert time-out stops
// the spinner long before the tween runs out.
constexpr float kSpinDegrees = -36000.0f;
constexpr double kSpinSeconds = 100.0;
constexpr float kBadgeSpeed = 0.5f;
constexpr float kAdBadgeSpeed = 0.8f;

// Shows the badge with `sprite` at native size and plays its clip at `speed`; the clip's length.
float PlayBadge(km::Image* badge, const km::SpriteRef& sprite, float speed) {
    // Each early return gives 0, so the step that waits for the badge follows without a pause
    // instead of being lost.
    if (!badge) return 0.0f;
    badge->SetSprite(sprite);
    badge->SetNativeSize();
    badge->GetGameObject()->SetActive(true);
    km::ClipPlayer* clip = badge->GetGameObject()->GetComponent<km::ClipPlayer>();
    // HasState is checked first because the state is dereferenced below without a null test.
    if (!clip || !clip->HasState(CountdownSettlement::kBadgeAni)) return 0.0f;
    clip->Play(CountdownSettlement::kBadgeAni);
    clip->GetState(CountdownSettlement::kBadgeAni)->SetSpeed(speed);
    return clip->GetStateLength(CountdownSettlement::kBadgeAni);
}

}  // namespace

void CountdownSettlement::Awake() {
    const km::Handle<CountdownSettlement> self = GetHandleAs<CountdownSettlement>();
    if (km::Button* b = clickToReceive.Get())
        b->OnClick().Add([self] {
            if (CountdownSettlement* s = self.Get()) s->ReceiveCurrency();
        });
    if (km::Button* b = doubleReward.Get())
        b->OnClick().Add([self] {
            if (CountdownSettlement* s = self.Get()) s->ReceiveDoubleCurrency();
        });
    SetButtonLanguage();
    if (km::Image* img = btn_img.Get()) {
        img->SetSprite(img_new);
        img->SetNativeSize();
    }
}

void CountdownSettlement::OnDestroy() {
    // The advert wait is shared through AdManager, so it is cancelled only if this panel started
    // one that is still open.
    if (awaitingAd_ && AdManager::IsInitialized()) AdManager::CancelRewardedAdLoadAndPlay();
    awaitingAd_ = false;
    ltd_1.Kill();
    ltd_2.Kill();
    timeout_.Kill();
    spin_.Kill();
}

void CountdownSettlement::SetButtonLanguage() {
    const bool cn = Global::isCnVersion();
    SetActive(cn_Get, cn);
    SetActive(cn_GetDouble, cn);
    SetActive(en_Get, !cn);
    SetActive(en_GetDouble, !cn);
}

int32_t CountdownSettlement::Level() const {
    return settle::LevelOf(view.Get());
}

void CountdownSettlement::SetButtonsShown(bool shown) {
    for (const km::Handle<km::Button>& h : {clickToReceive, doubleReward})
        if (km::Button* b = h.Get()) b->GetGameObject()->SetActive(shown);
}

void CountdownSettlement::SetButtonsUsable(bool usable) {
    for (const km::Handle<km::Button>& h : {clickToReceive, doubleReward})
        if (km::Button* b = h.Get()) b->interactable = usable;
}

void CountdownSettlement::OnSettleCurrency(const Qel::Data::PlayerShootParam& param) {
    if (km::Text* t = dollarText.Get()) t->SetText("0");
    if (km::Text* t = diamondText.Get()) t->SetText("0");
    if (param.getCurrencies.empty()) {
        km::Log::Error("No data have been collected");
    } else {
        // The sums are added to whatever the two fields already hold, and both bonuses below are
        // worked out from that total.
        for (const Qel::Data::Currency& c : param.getCurrencies) {
            if (c.type == CurrencyType::Dollar)
                dollars += c.value;
            else if (c.type == CurrencyType::Diamond)
                diamonds += c.value;
        }
        // Rounded up: 101 dollars with a skillResult of 0.25 give ceil(25.25) = 26, so 127.
        if (const corvane::GameMateDefine* mate = UIManager::GetGameMateBySkillType(settle::kMateGoldSkill))
            dollars += static_cast<int32_t>(std::ceil(mate->skillResult * static_cast<float>(dollars)));
        corvane::TableData* tables = DataManager::Instance().csvData.get();
        if (const corvane::TalentDefine* talent =
                tables ? tables->GetTalentByID(settle::kGoldTalentId) : nullptr) {
            const int32_t t = corvane::Player::instance().GetTalentSkills(settle::kGoldTalentId);
            // Works on the dollars already raised by the mate, so the order of the two bonuses
            // matters. With t = 2, 127 dollars and an increaseParam of 5, it is 2 x 127 x 5 x 0.01
            // = 12.7, rounded up to 13, which makes 140.
            if (t > 0)
                dollars += static_cast<int32_t>(
                    std::ceil(static_cast<float>(t * dollars * talent->increaseParam) * 0.01f));
        }
    }
    // With the buttons visible the player could collect before OnDouble has multiplied the
    // amounts; OnDouble shows them again afterwards. The lottery result is only looked at here and
    // stays stored for OnDouble.
    if (RewardRandomInfo::CheckReward(Level()) == LotteryResults::RewardBuff) SetButtonsShown(false);
}

void CountdownSettlement::OnSettleRewardCurrency(int32_t dollarAmount, int32_t diamondAmount) {
    dollars = dollarAmount;
    diamonds = diamondAmount;
    // This flag sends the payment to the player record and is tested before `isWinPanel` in
    // OnReceiveComplete, so reward mode wins there if both are set.
    isReward = true;
}

void CountdownSettlement::OnSettleReward_Currency(int32_t dollarAmount, int32_t diamondAmount,
                                                  km::Component* unlockPanel) {
    OnSettleRewardCurrency(dollarAmount, diamondAmount);
    // A null panel clears any handle kept earlier, and OnReceiveComplete then destroys nothing.
    unlockPanel3D = unlockPanel ? unlockPanel->GetHandle() : km::Handle<km::Component>();
}

void CountdownSettlement::ThreeStarCurrency(int32_t level) {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::LevelDefine* row = tables ? tables->GetLevelByID(level) : nullptr;
    // Without tables or a row for the level, `dollars` keeps its earlier value. Star amounts of
    // 50, 100 and 150 would give 300.
    if (row) dollars = row->coinsStar1 + row->coinsStar2 + row->coinsStar3;
}

void CountdownSettlement::PalyEnterAni() {
    if (km::Image* box = Box.Get()) box->SetEnabled(true);
    if (km::Text* t = dollarText.Get()) t->SetText("");
    if (km::Text* t = diamondText.Get()) t->SetText("");
    if (km::ClipPlayer* a = ani.Get()) a->Play(kEnterAni);
}

km::TweenHandle CountdownSettlement::CountText(const km::Handle<km::Text>& text, int32_t from, int32_t to,
                                               float seconds) {
    // The value is cut to a whole number for display, so halfway from 0 to 7 the text reads "3".
    // The text is display only; payments use the integer fields.
    return km::Tweens::Value(
        static_cast<float>(from), static_cast<float>(to), seconds,
        [text](float v) {
            if (km::Text* t = text.Get()) t->SetText(std::to_string(static_cast<int32_t>(v)));
        },
        km::TweenTarget(GetGameObject()));
}

void CountdownSettlement::PlayfigureAni(float length) {
    ltd_1 = CountText(dollarText, 0, dollars, length);
    ltd_2 = CountText(diamondText, 0, diamonds, length);
    const km::Handle<CountdownSettlement> self = GetHandleAs<CountdownSettlement>();
    // Both tweens run for the same length, so one completion is enough; hooking both would call
    // OnDouble twice. It runs even when the diamond amount is 0.
    ltd_2.OnComplete([self] {
        if (CountdownSettlement* s = self.Get()) s->OnDouble(s->isWinPanel);
    });
}

float CountdownSettlement::OnDouble(bool winPanel) {
    const int32_t level = Level();
    if (winPanel || RewardRandomInfo::CheckReward(level) != LotteryResults::RewardBuff) return 0.0f;
    // The item has to be read before Reset deletes the stored result. Resetting now, before the
    // badge plays, keeps a second call from multiplying again.
    const int32_t item = RewardRandomInfo::GetRewardItemID(level);
    RewardRandomInfo::Reset(level);
    const int32_t m = settle::BuffMultiplier(item);
    const float d = PlayBadge(doubleTips.Get(), m == 2 ? buff_1_New : buff_2_New, kBadgeSpeed);
    const km::Handle<CountdownSettlement> self = GetHandleAs<CountdownSettlement>();
    // Without a badge or its clip `d` is 0, and the amounts are still multiplied and the buttons
    // still brought back.
    km::Tweens::DelayedCall(km::TweenTarget(GetGameObject()), d, [self, m] {
        CountdownSettlement* s = self.Get();
        if (!s) return;
        // The tweens take their start and end values before the fields change: 140 dollars with m
        // = 3 count from 140 to 420, and only then does `dollars` become 420. Multiplying first
        // would count from 420 to 1260.
        s->ltd_1 = s->CountText(s->dollarText, s->dollars, m * s->dollars, kBuffCount);
        s->ltd_2 = s->CountText(s->diamondText, s->diamonds, m * s->diamonds, kBuffCount);
        s->dollars *= m;
        s->diamonds *= m;
        // Last, so that a click finds the multiplied amounts.
        s->SetButtonsShown(true);
    });
    return d;
}

void CountdownSettlement::SetCurrency(int32_t multiple) {
    // `dollars` and `diamonds` themselves stay unchanged here: 140 dollars with a multiple of 4
    // add 560 to the target, while the field still says 140. OnAdResult relies on this for its
    // count-up.
    if (isReward || isWinPanel) {
        corvane::Player& player = corvane::Player::instance();
        player.SetDollars(player.dollars() + multiple * dollars);
        player.SetDiamonds(player.diamonds() + multiple * diamonds);
        return;
    }
    // In the in-scene mode the amounts are added to the pending totals, so coins already waiting
    // there are kept.
    UIManager::TempCoins(UIManager::TempCoins() + multiple * dollars);
    UIManager::TempDiamonds(UIManager::TempDiamonds() + multiple * diamonds);
}

void CountdownSettlement::RefreshScreens() {
    // Must follow SetCurrency, so that the player record already holds the new totals when the
    // screens refresh.
    if (!isWinPanel) return;
    if (BattleResultPanel* result = battleResultPanel.Get()) result->SetCurrency();
    if (WinOrLosePanel* older = winOrLose.Get()) older->SetCurrency();
}

void CountdownSettlement::ReceiveCurrency() {
    if (paid_) return;
    // Set before anything else, so that a second click, or an advert answer arriving during the
    // cancel below, finds the payment already made.
    paid_ = true;
    SetButtonsUsable(false);
    SetCurrency(1);
    RefreshScreens();
    if (AdManager::IsInitialized()) AdManager::CancelRewardedAdLoadAndPlay();
    CloseSpinner();
    OnReceiveComplete();
}

void CountdownSettlement::CloseSpinner() {
    // Common end of an advert wait, whether by receive, answer or time-out. Hiding the spinner
    // also reopens ReceiveDoubleCurrency, which refuses to start while the spinner is active.
    awaitingAd_ = false;
    timeout_.Kill();
    timeout_ = {};
    spin_.Kill();
    spin_ = {};
    SetActive(rewardLoading, false);
}

void CountdownSettlement::ReceiveDoubleCurrency() {
    km::GameObject* spinner = rewardLoading.Get();
    // The active spinner marks a wait in progress, so repeated clicks do not start a second
    // advert.
    if (paid_ || (spinner && spinner->IsActiveSelf())) return;
    if (spinner) {
        spinner->SetActive(true);
        km::Transform& t = spinner->GetTransform();
        if (t.GetChildCount() > 0)
            spin_ =
                km::Tweens::RotateLocalAxis(t.GetChild(0)->GetGameObject(), 2, kSpinDegrees, kSpinSeconds);
    }
    const km::Handle<CountdownSettlement> self = GetHandleAs<CountdownSettlement>();
    // Armed before the check for the advert service, so without that service the spinner still
    // ends after 3 seconds with the toast. `paid_` stays false on this path, so the player can try
    // again or take the plain amounts.
    timeout_ = km::Tweens::DelayedCall(km::TweenTarget(GetGameObject()), kAdTimeout, [self] {
        if (AdManager::IsInitialized()) AdManager::CancelRewardedAdLoadAndPlay();
        CountdownSettlement* s = self.Get();
        if (!s) return;
        s->CloseSpinner();
        s->TipOfNoEnoughCoin();
    });
    if (!AdManager::IsInitialized()) return;
    // Set before the request, because an answer given during the call would clear it in
    // CloseSpinner, and setting it afterwards would leave it true with no wait open.
    awaitingAd_ = true;
    AdManager::LoadAndShowRewardedAd(
        [self](bool success, const std::string&, int) {
            if (CountdownSettlement* s = self.Get()) s->OnAdResult(success);
        },
        kAdTimeout);
}

void CountdownSettlement::OnAdResult(bool success) {
    // Runs before the `paid_` test so that a late answer also clears the spinner.
    CloseSpinner();
    // The amounts were paid already (receive, or an earlier result): nothing more to pay.
    if (paid_) return;
    if (!success) {
        TipOfNoEnoughCoin();
        return;
    }
    paid_ = true;
    SetButtonsUsable(false);
    corvane::Player& player = corvane::Player::instance();
    player.SetRewardAdViews(player.rewardAdViews() + 1);
    // The payment is made before the badge and the count-up, so leaving the panel during the
    // animation does not lose it.
    SetCurrency(kAdMultiple);
    RefreshScreens();
    const float d = PlayDoubleAni();
    const km::Handle<CountdownSettlement> self = GetHandleAs<CountdownSettlement>();
    km::Tweens::DelayedCall(km::TweenTarget(GetGameObject()), d, [self] {
        CountdownSettlement* s = self.Get();
        if (!s) return;
        Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::SE_SCORE_SHOW, false);
        // Only the texts move here: 140 dollars count from 140 to 560, the sum just paid. The
        // fields stay at 140, unlike in OnDouble, where the payment is still to come.
        s->ltd_1 = s->CountText(s->dollarText, s->dollars, kAdMultiple * s->dollars, kDollarCount4);
        s->ltd_2 = s->CountText(s->diamondText, s->diamonds, kAdMultiple * s->diamonds, kDiamondCount4);
        // 1.5 seconds outlast the longer count of 1 second, so the final figures stand for another
        // half second before the panel completes.
        km::Tweens::DelayedCall(km::TweenTarget(s->GetGameObject()), kCompleteAfterCount, [self] {
            if (CountdownSettlement* p = self.Get()) p->OnReceiveComplete();
        });
    });
    GMSExt::LogRewardedAd("DOUBLE", RewardedAdType::CHAPTER_CD_PARACHUTE);
}

float CountdownSettlement::PlayDoubleAni() {
    return PlayBadge(doubleTips.Get(), buff_4_New, kAdBadgeSpeed);
}

void CountdownSettlement::OnReceiveComplete() {
    // Tested first: reward mode ends here, and this panel's own object is not destroyed directly.
    if (isReward) {
        if (km::Component* unlock = unlockPanel3D.Get()) km::GameObject::Destroy(unlock->GetGameObject());
        return;
    }
    if (!isWinPanel) {
        // Without a view or its mediator the game-over is simply not raised.
        ShootView* v = view.Get();
        if (v && v->mMediator) v->mMediator->OnGameOver();
        return;
    }
    BattleResultPanel* result = battleResultPanel.Get();
    if (result)
        if (km::GameObject* weapon = result->curWeapon.Get()) weapon->SetActive(true);
    km::GameObject::Destroy(GetGameObject());
}

void CountdownSettlement::TipOfNoEnoughCoin() {
    // The toast is reused while it exists. If it was destroyed or could not be created, the handle
    // is empty and the next call tries again.
    if (!NoEnoughCoin.Get())
        if (km::GameObject* tip = UnPackTemplates::Instantiate(std::string(ResourcePaths::TipPurchase)))
            NoEnoughCoin = tip->GetHandle();
    km::GameObject* tip = NoEnoughCoin.Get();
    if (PurchaseTip* p = tip ? tip->GetComponent<PurchaseTip>() : nullptr) p->TipsOfNoAd();
}

// `view`, `unlockPanel3D` and `NoEnoughCoin` are not registered here, so they are set from code at
// run time.
KM_COMPONENT(
    CountdownSettlement, "CountdownSettlement", km::Field("dollarText", &CountdownSettlement::dollarText),
    km::Field("diamondText", &CountdownSettlement::diamondText),
    km::Field("clickToReceive", &CountdownSettlement::clickToReceive),
    km::Field("doubleReward", &CountdownSettlement::doubleReward),
    km::Field("dollars", &CountdownSettlement::dollars),
    km::Field("diamonds", &CountdownSettlement::diamonds),
    km::Field("rectTrans", &CountdownSettlement::rectTrans),
    km::Field("parents", &CountdownSettlement::parents), km::Field("ani", &CountdownSettlement::ani),
    km::Field("Box", &CountdownSettlement::Box),
    km::Field("rewardLoading", &CountdownSettlement::rewardLoading),
    km::Field("cn_Get", &CountdownSettlement::cn_Get), km::Field("en_Get", &CountdownSettlement::en_Get),
    km::Field("cn_GetDouble", &CountdownSettlement::cn_GetDouble),
    km::Field("en_GetDouble", &CountdownSettlement::en_GetDouble),
    km::Field("isReward", &CountdownSettlement::isReward),
    km::Field("doubleTips", &CountdownSettlement::doubleTips),
    km::Field("buff_1", &CountdownSettlement::buff_1), km::Field("buff_2", &CountdownSettlement::buff_2),
    km::Field("buff_4", &CountdownSettlement::buff_4),
    km::Field("buff_1_New", &CountdownSettlement::buff_1_New),
    km::Field("buff_2_New", &CountdownSettlement::buff_2_New),
    km::Field("buff_4_New", &CountdownSettlement::buff_4_New),
    km::Field("isWinPanel", &CountdownSettlement::isWinPanel),
    km::Field("battleResultPanel", &CountdownSettlement::battleResultPanel),
    km::Field("winOrLose", &CountdownSettlement::winOrLose),
    km::Field("btn_img", &CountdownSettlement::btn_img), km::Field("img_old", &CountdownSettlement::img_old),
    km::Field("img_new", &CountdownSettlement::img_new));
