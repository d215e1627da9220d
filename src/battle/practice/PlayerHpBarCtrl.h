#pragma once
// PlayerHpBarCtrl: the player's life bar on the practice HUD: a front bar that jumps to the hit
// points and a trailing bar that eases after it on real time, so it also moves while the engine's
// time scale is 0 (the relive offer).
//
//   SetPlayerHp(hp)  front bar = hp / 100; the trailing bar starts easing from its current value
//                    to the same target (a new call during an ease restarts it from there).
//   every frame      t = 2 x (real now - start) / timeTakenDuringLerp, clamped to 0..1; trailing =
//                    lerp(from, to, t); the ease stops at t = 1 (0.5 s with the default of 1).
// Main thread only.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Slider.h"

class PlayerHpBarCtrl : public km::Component {
public:
    static constexpr float kMaxHp = 100.0f;

    km::Handle<km::Slider> playerHpSlider;
    km::Handle<km::Slider> interiorSlider;
    float timeTakenDuringLerp = 1.0f;
    double _timeStartedLerping = 0.0;
    bool _isLerping = false;
    float fromValue = 0.0f;
    float toValue = 0.0f;

    void SetPlayerHp(float curHp);
    void Update() override;
};
