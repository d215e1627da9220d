#pragma once
// PraBattleResultPanel: the practice result panel ("Unpack/Dungeon/BattleResultPanelVertical"),
// opened by CsGameView::showWinOrlose. It shows no result of its own (showWinOrLose does nothing
// and `sumCoins` stays 0).
//
//   made       win, fail and both button groups hidden, the ad button not interactable, the
//              dollars shown
//   Start      next, next-without-ad and next-after-fail go to the menu ("ready", the panel and
//              its effect copies destroyed at once); replay calls the view's OnLevelEnter
//   btn_AD     the double reward through the shared rewarded-ad flow (an initialised ad facade,
//              one attempt at a time, a 5 s time-out, 15 s passed to the facade, the shared
//              no-ad toast): on success the ad image and the button grey out, `sumCoins` is paid
//              once, the dollars refresh, `totalCoins` counts up from sumCoins to twice sumCoins
//              (after 0.1 s, over 0.5 s, each value rounded up with thousands separators) and the
//              ad is reported as CS_DOUBLE_GOLD. A count-up that ends without the double refreshes
//              the dollars too; destroying the panel cancels it.

#include <cstdint>
#include <string>

#include "data/progress/PlayerShootParam.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rewards/fly/FlyIconAnim.h"
#include "ui/RewardedAdButton.h"

class CsGameView;
class GameView;

class PraBattleResultPanel : public km::Component {
public:
    static constexpr float kAdTimeout = 5.0f;
    static constexpr float kAdWait = 15.0f;
    static constexpr double kCountDelay = 0.1;
    static constexpr double kCountTime = 0.5;
    static constexpr float kRightFxDelay = 1.0f;

    km::Handle<GameView> gameView;
    km::Handle<km::Text> killCoins;
    km::Handle<km::Text> headShotCoins;
    km::Handle<km::Text> hpCoins;
    km::Handle<km::Text> levelCoins;
    km::Handle<km::Text> totalCoins;
    km::Handle<km::Text> currLevel;
    km::Handle<km::ClipPlayer> mAnimation;
    km::Handle<km::Button> btn_next;
    km::Handle<km::Button> btn_replay;
    km::Handle<km::Button> btn_next_fail;
    km::Handle<km::GameObject> go_Win;
    km::Handle<km::GameObject> go_fail;
    km::TemplateRef goFx;
    km::Handle<km::GameObject> go_fx_left;
    km::Handle<km::GameObject> go_fx_right;
    km::Handle<CsGameView> csView;
    km::Handle<km::Button> btn_AD;
    km::Handle<km::GameObject> goLoading;
    km::Handle<km::GameObject> goPlay;
    int32_t sumCoins = 0;
    km::Handle<km::GameObject> goBtnSuccess;
    km::Handle<km::GameObject> goBtnFail;
    km::Handle<km::Image> mImgAd;
    km::Handle<km::Text> coins;
    // The coin burst of the double reward; when it lands `coins` is refreshed.
    km::Handle<FlyIconAnim> flyIconCtrl;
    km::Handle<km::ClipPlayer> aniDouble;
    bool IsDouble = false;
    km::Handle<km::GameObject> goHasAd;
    km::Handle<km::GameObject> goNoAd;
    km::Handle<km::Button> btnNextNoAD;
    km::Handle<km::Image> coinImg;
    km::TweenHandle lTDescr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void showWinOrLose(const Qel::Data::PlayerShootParam& /*param*/) {}
    void OnClickAd();
    void OnReplay();
    void EnterMainPanel();
    void AniEventEnter(int32_t sound);
    void PlaySettleFx();
    void SetCoins();

    // "{0:N0}": the whole number with a comma every three digits.
    static std::string GroupedNumber(int64_t value);

private:
    void DoubleReward();
    void CountUp();

    RewardedAdButton ad_;
};
