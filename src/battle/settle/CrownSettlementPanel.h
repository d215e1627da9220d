#pragma once
// CrownSettlementPanel: the in-scene settlement of a Crown result ("UnPack/SettlePanelOfCrown",
// or "UnPack/SettlePanelOfCrownStar" with the crown A/B switch off; placed under the shooting
// view). Opening credits the grade's dollars with the mate and talent bonus to the pending
// dollars ("TEMP_COINS") at once; the crown widget shows the heart, or on shotgun levels the
// first crownPower energy cells. 1.5 s later the entry clip plays; its length + 1.0 s later the
// level's lottery buff applies (OnDouble: + dollar x (m - 1), the lottery result deleted), and D
// seconds after that the closing step offers the level-end interstitial (logged when asked for)
// and runs the continuation.
//
// The continuation runs once, whichever of the continue button and the advert's close comes
// first; a continue before OnDouble has run pays the buff's share at that moment (deleting the
// lottery result). Its timers are tweens on the panel object, but the advert's button fallback,
// which is the game's timer host. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/settle/Continuation.h"
#include "battle/settle/SettleCoins.h"
#include "data/TableDefines.h"
#include "data/progress/PlayerShootParam.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/sound/SoundEnum.h"

class ShootView;

class CrownSettlementPanel : public km::Component {
public:
    static constexpr const char* kNewAni = "CrownEnterNewAni";
    static constexpr const char* kOldAni = "CrownEnterStarOldAni";
    static constexpr float kEntryDelay = 1.5f;
    static constexpr float kAfterEntry = 1.0f;
    static constexpr float kCountUpTime = 0.5f;
    static constexpr int32_t kShotgun = 2;

    km::Handle<km::ClipPlayer> mAni;
    km::Handle<km::GameObject> go_heart;
    km::Handle<km::GameObject> go_energy;
    km::Handle<km::GameObject> go_energy_Bg;
    km::Handle<km::GameObject> go_heart_Bg;
    km::Handle<ShootView> view;
    km::Handle<km::Text> score;
    km::Handle<km::Text> coins;
    std::vector<km::Handle<km::ParticleSystem>> particles;
    km::Handle<km::Text> textScore;
    km::Handle<km::Image> doubleTips;
    std::shared_ptr<const km::Sprite> buff_1;
    std::shared_ptr<const km::Sprite> buff_2;
    std::shared_ptr<const km::Sprite> buff_1_new;
    std::shared_ptr<const km::Sprite> buff_2_new;
    Qel::Data::PlayerShootParam param_;
    int32_t dollar = 0;
    km::Handle<km::Button> mButton;

    void OnCrownEnter(const Qel::Data::PlayerShootParam& param,
                      const corvane::ChallengeDataDefine* challengeCfg, std::function<void()> callBack);
    static int32_t SettleCoin(const Qel::Data::PlayerShootParam& param);
    float OnDouble();

    // ---- clip events ----
    void CoinAnim();
    void PlayFX();
    void PlaySound(Qel::Sound::SoundEnum sound);
    void OnSettle();

    // The continue: a pending buff share, then the continuation (once).
    void Continue();
    bool HasContinued() const { return continuation_.HasRun(); }

private:
    void Close();
    int32_t Level() const;

    settle::Continuation continuation_;
    bool doubled_ = false;
};
