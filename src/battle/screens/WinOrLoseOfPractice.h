#pragma once
// WinOrLoseOfPractice: the older result screen of the practice mode. Nothing opens it in this
// build and its showWinOrLose does nothing; it is complete so that a template can bind it.
//
// It expects to sit under a parent whose first child is the screen underneath. Replay
// (btn_replay) enters the practice hub's level (CsGameView::OnLevelEnter, which does nothing);
// Next and Home (btn_next, btn_main_fail) show the screen underneath again, destroy this screen
// and its two effect copies and send "ready". PlaySettleFx makes two copies of the effect
// template mirrored about the x = 0 plane (the right copy at (-x, y, z) with Euler (x, -y, z))
// and plays the left one at once, the right one 1 s later if it still exists. When destroyed,
// the screen underneath plays "EnterMapViewAni" at speed 0.7. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "data/progress/PlayerShootParam.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menu/entry/StageWrapperData.h"

class CsGameView;
class GameView;

class WinOrLoseOfPractice : public km::Component {
public:
    static constexpr const char* kEnterMapAni = "EnterMapViewAni";
    static constexpr float kRightFxDelay = 1.0f;

    km::Handle<GameView> view;
    km::Handle<CsGameView> csView;
    km::Handle<km::Text> coinText, preLevel, currLevel, nextLevel, curLevel_fail;
    km::Handle<km::Text> kill_coin_win, headShot_coin_win, hp_coin_win, level_coin_win;
    km::Handle<km::Text> kill_coin_fail, headShot_coin_fail, hp_coin_fail, level_coin_fail;
    km::Handle<km::Text> allCoins_win, allCoins_fail;
    km::Handle<km::GameObject> failPanel;
    km::Handle<km::ClipPlayer> mAnimation;
    km::Handle<km::Button> btn_replay;
    km::Handle<km::Button> btn_next;
    km::Handle<km::Button> btn_main_fail;
    std::shared_ptr<const km::Template> goFx;
    km::Handle<km::GameObject> go_fx_left;
    km::Handle<km::GameObject> go_fx_right;
    std::vector<km::Handle<km::GameObject>> winTextCN, winTextEN, failTextCN, failTextEN;
    km::Handle<km::Button> btn_next_cn, btn_replay_cn, btn_main_cn;
    std::function<void()> DoJob;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void showWinOrLose(const Qel::Data::PlayerShootParam& param, std::function<void()> callback);
    void PlaySettleFx();
    void OnPlay();
    void EnterMainPanel();
    void AniEventEnter();
    static void Worker(const StageWrapperData& wrapperData);
};
