#pragma once
// GameWinSettle: the in-scene settlement of a Copper, Silver or Gold win ("UnPack/
// SettlePanelOfWinNew", placed under the shooting view). SettleAniPlay shows the score and the
// stars, plays the panel's settlement clip and, after its length L, applies the level's lottery
// buff (OnDouble, D seconds of badge); D + 1.3 s later the closing step offers the level-end
// interstitial and runs the continuation (the match's game-over step).
//
// Dollars go to the pending dollars ("TEMP_COINS") only. The clip's PlayFigureAni credits the
// grade's dollars with the mate and talent bonus (SettleCoins.h); OnDouble adds the buff's share
// d x (m - 1) and deletes the level's lottery result. Crown pays nothing here.
//
// The continuation runs once, whichever of the continue button and the advert's close comes
// first. A continue before the payments have run makes them at that moment, once: the base
// dollars unless PlayFigureAni has run, and a buff's share unless OnDouble has run (deleting the
// lottery result), since the game-over step cancels the panel's tweens and the next level's load
// may take the panel before its clip gets there. Its timers are tweens on the panel object, but
// the advert's button fallback, which is the game's timer host. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/settle/Continuation.h"
#include "battle/settle/SettleCoins.h"
#include "data/progress/PlayerShootParam.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/content/Template.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/sound/SoundEnum.h"

class ShootView;

class GameWinSettle : public km::Component {
public:
    static constexpr float kCloseAfterDouble = 1.3f;
    static constexpr float kCountUpTime = 0.5f;

    km::Handle<km::GameObject> star_1;
    km::Handle<km::GameObject> star_2;
    km::Handle<km::GameObject> star_3;
    km::Handle<km::Text> currScore;
    km::Handle<km::Text> acquireDollars;
    // The panel object's own clip player, looked up when the object is created.
    km::Handle<km::ClipPlayer> animation;
    Qel::Data::PlayerShootParam param_;
    km::Handle<ShootView> view;
    km::Handle<km::ClipPlayer> ani;
    km::TemplateRef fx;
    km::Handle<km::GameObject> mCamera;
    bool isPlay1 = false;
    bool isPlay2 = false;
    bool isPlay3 = false;
    std::vector<km::Handle<km::GameObject>> list;
    km::Handle<km::Text> score;
    km::Handle<km::Image> doubleTips;
    std::shared_ptr<const km::Sprite> buff_1;
    std::shared_ptr<const km::Sprite> buff_2;
    std::shared_ptr<const km::Sprite> buff_1_new;
    std::shared_ptr<const km::Sprite> buff_2_new;
    km::Handle<km::Button> mButton;

    void SettleAniPlay(const Qel::Data::PlayerShootParam& param, std::function<void()> callBack);
    void OnSettle(std::function<void()> callBack);
    float OnDouble();
    static int32_t SettleCoin(const Qel::Data::PlayerShootParam& param);

    // ---- clip events ----
    void PlayFigureAni();
    void SettleAniEventCopper();
    void SettleAniEventSilver();
    void SettleAniEventGlod();
    void OnSettleStart();
    void OnScoreShow();
    void PlaySound(Qel::Sound::SoundEnum sound);

    void SetActiveStar(int index);
    void winOrLoeseMuisic(const std::string& name, float delayTime);
    void PlayAni(bool isPlay, km::GameObject* go);
    // Counts `vaule` up in sixths 0.1 s apart, then calls back 0.5 s after showing it; nothing
    // starts it.
    km::Routine Change(int vaule, std::function<void()> callBack);

    // The continue: the pending payments, then the continuation (once).
    void Continue();
    bool HasContinued() const { return continuation_.HasRun(); }

    void Awake() override;

private:
    void PayPending();
    int32_t Level() const;

    settle::Continuation continuation_;
    bool figurePaid_ = false;
    bool doubled_ = false;
};
