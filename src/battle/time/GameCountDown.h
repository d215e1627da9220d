#pragma once
// GameCountDown: the HUD clock of a time-limited level. The shooting view hands it the remaining
// whole seconds and the remaining fraction of the budget every tick (OnCountDown):
// - the text shows minutes and seconds as "mm:ss" (90 s remaining: "01:30");
// - the slider shows the fraction (clamped to 0..1 by the slider); the fill image takes
//   `slider_blue` from 0.66 up, `slider_yellow` from 0.33 up, else `slider_red`;
// - the first time 5 s or less remain (but not exactly 0) it warns, once per clock: "WarningAni"
//   plays on `sliaderAni` and a routine on the clock's object plays SE_WARNING four times 1 s of
//   game time apart, then SE_GAMEOVER 1 s after the fourth. A pause does not stop it.
// When created its slider is set to 1. Main thread only.

#include <cstdint>

#include "engine/anim/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class GameCountDown : public km::Component {
public:
    static constexpr const char* kWarningAni = "WarningAni";
    static constexpr int kWarningBeeps = 4;
    static constexpr float kBlueFrom = 0.66f;
    static constexpr float kYellowFrom = 0.33f;

    km::Handle<km::Slider> mSlider;
    km::Handle<km::Text> countDown;
    km::SpriteRef slider_red;
    km::SpriteRef slider_yellow;
    km::SpriteRef slider_blue;
    km::Handle<km::Image> sliderFill;
    int32_t minute = 0;
    int32_t second = 0;
    // True until the low-time warning has been given.
    bool isWarning = true;
    km::Handle<km::ClipPlayer> sliaderAni;
    // The fraction last handed to OnCountDown, before the slider clamps it.
    float progress = 1.0f;

    // `time`: remaining whole seconds; `progress`: remaining fraction of the budget.
    void OnCountDown(float time, float progress);

    void Awake() override;

private:
    void Warning();
    km::Routine WarningVoice(int count);
};
