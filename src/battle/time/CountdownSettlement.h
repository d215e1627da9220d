#pragma once
// CountdownSettlement: the currency panel that counts collected dollars and diamonds up and pays
// them once (receive) or four times after a rewarded advert (double). Three modes:
// - in-scene ("UnPack/CountDowSettle", the settlement of a time-limited level; neither flag):
//   OnSettleCurrency sums the match's collected Dollar and Diamond entries (other types ignored;
//   nothing collected is one error line "No data have been collected" and zero amounts), adds
//   the mate bonus ceil(skillResult x d) and then the talent bonus to the dollars (diamonds get
//   none); a level's lottery buff hides both buttons until the count-up and the badge clip have
//   multiplied the amounts (x2 for item 100, x3 otherwise; the stored result is deleted). The
//   amounts go to the pending "TEMP_COINS" / "TEMP_DIAMONDS" and the match's game-over follows;
//   the panel stays until the scene changes;
// - win-panel (`isWinPanel`, the result screen's parachute, ThreeStarCurrency): the amounts go to
//   the player record, the result screen's dollars are refreshed, its weapon model shown again and
//   the panel destroyed;
// - reward (`isReward`, the weapon-unlock screens): the player record; only the 3D unlock screen's
//   object is destroyed.
// The panel pays and completes once: a receive while the double button awaits its advert cancels
// the wait, and an advert result that arrives after a payment is ignored. The double button's 3 s
// time-out (spinner off, the no-advert toast "PLEASE TRY AGAIN LATER") belongs to the panel and
// ends with it, as do the count-up tweens. Main thread only.

#include <cstdint>

#include "data/progress/PlayerShootParam.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class BattleResultPanel;
class WinOrLosePanel;
class ShootView;

class CountdownSettlement : public km::Component {
public:
    static constexpr const char* kEnterAni = "CountMoneyNewAni";
    static constexpr const char* kBadgeAni = "DoubleTipsCountDown";
    static constexpr float kAdTimeout = 3.0f;
    static constexpr int32_t kAdMultiple = 4;

    km::Handle<km::Text> dollarText;
    km::Handle<km::Text> diamondText;
    km::Handle<km::Button> clickToReceive;
    km::Handle<km::Button> doubleReward;
    int32_t dollars = 0;
    int32_t diamonds = 0;
    // The match's view (in-scene only).
    km::Handle<ShootView> view;
    // Where the shooting view flies its reward box, and the box's new parent.
    km::Handle<km::GameObject> rectTrans;
    km::Handle<km::GameObject> parents;
    km::Handle<km::ClipPlayer> ani;
    km::Handle<km::Image> Box;
    // Spinner while an advert is awaited; its first child turns.
    km::Handle<km::GameObject> rewardLoading;
    // The no-advert toast ("UnPack/TipPurchase"), made on first use.
    km::Handle<km::GameObject> NoEnoughCoin;
    km::Handle<km::GameObject> cn_Get;
    km::Handle<km::GameObject> en_Get;
    km::Handle<km::GameObject> cn_GetDouble;
    km::Handle<km::GameObject> en_GetDouble;
    bool isReward = false;
    // The 3D unlock screen of reward mode, destroyed when the payment completes.
    km::Handle<km::Component> unlockPanel3D;
    // The multiplier badge; a clip player on its object holds "DoubleTipsCountDown".
    km::Handle<km::Image> doubleTips;
    km::SpriteRef buff_1;
    km::SpriteRef buff_2;
    km::SpriteRef buff_4;
    km::SpriteRef buff_1_New;
    km::SpriteRef buff_2_New;
    km::SpriteRef buff_4_New;
    bool isWinPanel = false;
    km::Handle<BattleResultPanel> battleResultPanel;
    // The older end screen whose reward box this is; its currency is refreshed too.
    km::Handle<WinOrLosePanel> winOrLose;
    km::Handle<km::Image> btn_img;
    km::SpriteRef img_old;
    km::SpriteRef img_new;
    km::TweenHandle ltd_1;
    km::TweenHandle ltd_2;

    void OnSettleCurrency(const Qel::Data::PlayerShootParam& param);
    // Reward mode without keeping the 2D unlock screen.
    void OnSettleRewardCurrency(int32_t dollarAmount, int32_t diamondAmount);
    void OnSettleReward_Currency(int32_t dollarAmount, int32_t diamondAmount, km::Component* unlockPanel);
    // dollars = the three star amounts of the level's Level row; diamonds untouched.
    void ThreeStarCurrency(int32_t level);
    void PalyEnterAni();
    // Counts both texts from 0 over `length` s; then the lottery multiplier (OnDouble).
    void PlayfigureAni(float length);
    // The lottery multiplier (in-scene only); the badge clip's length, or 0 when none applies.
    float OnDouble(bool winPanel);
    void ReceiveCurrency();
    void ReceiveDoubleCurrency();
    // Pays multiple x the amounts to the mode's target.
    void SetCurrency(int32_t multiple);
    void OnReceiveComplete();
    float PlayDoubleAni();
    void TipOfNoEnoughCoin();
    void SetButtonLanguage();

    // True once the amounts have been paid.
    bool Paid() const { return paid_; }

    void Awake() override;
    void OnDestroy() override;

    // The rewarded advert's answer to the double button. An advert that is already showing may
    // still answer after its wait was cancelled; once paid, an answer only closes the spinner.
    void OnAdResult(bool success);

private:
    void SetButtonsShown(bool shown);
    void SetButtonsUsable(bool usable);
    void CloseSpinner();
    void RefreshScreens();
    int32_t Level() const;
    km::TweenHandle CountText(const km::Handle<km::Text>& text, int32_t from, int32_t to, float seconds);

    bool paid_ = false;
    bool awaitingAd_ = false;
    km::TweenHandle timeout_;
    km::TweenHandle spin_;
};
