#pragma once
// OpenGoldBoxCtrl: the gold box of the gold settlement panel ("UnPack/Dungeon/
// SettlementPanelPractice", whose SettlePanelOfGolds sets OnReceivedGolds): it counts up its
// `golds` (set in the template) and offers to take them or to watch a rewarded ad for four times
// as much.
//
//   made            btnGet -> OnClickGet, btnDouble -> OnClickDouble, goldText "0".
//   OnEnter()       mAnimation plays "CountMoneyNewAni"; OnEnter, PlayAniDollar and PlaySound are
//                   called by the template's clip events.
//   PlayAniDollar() goldText counts from 0 to golds over 1.27 s (halves round to even).
//   PlaySound(s)    the sound on the effect channel, once, volume 1.
//   OnClickGet()    both buttons off, then OnReceivedGolds. The box itself credits nothing on
//                   this path.
//   OnClickDouble() the shared rewarded flow (3 s time-out, "DOUBLE"/UnlimitFirePower after every
//                   result, "TIPS_OF_NOAD" as the no-ad tip): nothing while rewardLoading shows;
//                   both buttons off, rewardLoading shown with its first child turning. Success:
//                   dollars + 4 x golds, goldText counts from golds to 4 x golds over 1.27 s
//                   (LtdChange) and 2 s later (ltdDelay) OnReceivedGolds runs; the buttons stay
//                   off. Failure or time-out: both buttons back and the tip.
// When the box is destroyed its tweens, the pending hand-over and the ad attempt are cancelled:
// a late answer or time-out touches nothing. Main thread only.

#include <cstdint>
#include <functional>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/sound/SoundEnum.h"
#include "ui/RewardedAdButton.h"

class OpenGoldBoxCtrl : public km::Component {
public:
    static constexpr const char* kEnterClip = "CountMoneyNewAni";
    static constexpr float kCountSeconds = 1.27f;
    static constexpr float kHandOverDelay = 2.0f;
    static constexpr float kAdTimeout = 3.0f;
    static constexpr int32_t kAdMultiple = 4;

    km::Handle<km::Button> btnGet;
    km::Handle<km::Button> btnDouble;
    std::function<void()> OnReceivedGolds;
    km::Handle<km::Text> goldText;
    int32_t golds = 0;
    km::Handle<km::ClipPlayer> mAnimation;
    km::Handle<km::GameObject> rewardLoading;
    km::TweenHandle LtdChange;
    km::TweenHandle ltdDelay;

    void OnEnter();
    void PlayAniDollar();
    void PlaySound(Qel::Sound::SoundEnum sound);
    void OnClickGet();
    void OnClickDouble();

    void Awake() override;
    void OnDestroy() override;

private:
    // goldText counts from `from` to `to` over 1.27 s.
    km::TweenHandle CountText(float from, float to);
    void OnAdSuccess();

    RewardedAdButton ad_;
};
