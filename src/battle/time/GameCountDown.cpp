/*
 * Turns the remaining time and fraction handed in on each tick into the HUD clock's text, slider
 * and fill sprite. OnCountDown drives everything and calls Warning near the end, which starts a
 * sound routine that then runs on without further ticks. Widgets are reached through handles
 * tested before use, so an unset one is skipped.
 */
#include "battle/time/GameCountDown.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "frame/sound/SoundManager.h"

void GameCountDown::Awake() {
    if (km::Slider* s = mSlider.Get()) s->SetValue(1.0f);
}

void GameCountDown::OnCountDown(float time, float fraction) {
    minute = static_cast<int32_t>(time / 60.0f);
    second = static_cast<int32_t>(std::fmod(time, 60.0f));
    // Every tick in the last five seconds gets here; the isWarning latch inside Warning lets just
    // the first one through.
    if (time <= 5.0f && time != 0.0f) Warning();
    if (km::Text* t = countDown.Get()) t->SetText(fmt::format("{:02}:{:02}", minute, second));
    progress = fraction;
    if (km::Slider* s = mSlider.Get()) s->SetValue(fraction);
    // Tested from the highest threshold down: 0.5 fails 0.66 but passes 0.33, so it picks yellow.
    if (km::Image* fill = sliderFill.Get())
        fill->SetSprite(fraction >= kBlueFrom     ? slider_blue
                        : fraction >= kYellowFrom ? slider_yellow
                                                  : slider_red);
}

void GameCountDown::Warning() {
    if (!isWarning) return;
    isWarning = false;
    if (km::ClipPlayer* a = sliaderAni.Get()) a->Play(kWarningAni);
    km::Routines::Start(GetGameObject(), WarningVoice(kWarningBeeps), "warning");
}

km::Routine GameCountDown::WarningVoice(int count) {
    using Qel::Sound::SoundEnum;
    Qel::Sound::SoundManager& sound = Qel::Sound::SoundManager::Instance();
    // The wait follows each beep, the last included: a count of 4 beeps at 0, 1, 2 and 3 s and
    // ends with the game-over sound at 4 s.
    for (; count > 0; --count) {
        sound.PlaySoundfx(SoundEnum::SE_WARNING, false);
        co_await km::WaitSeconds{1.0f};
    }
    sound.PlaySoundfx(SoundEnum::SE_GAMEOVER, false);
}

KM_COMPONENT(GameCountDown, "GameCountDown", km::Field("mSlider", &GameCountDown::mSlider),
             km::Field("countDown", &GameCountDown::countDown),
             km::Field("slider_red", &GameCountDown::slider_red),
             km::Field("slider_yellow", &GameCountDown::slider_yellow),
             km::Field("slider_blue", &GameCountDown::slider_blue),
             km::Field("sliderFill", &GameCountDown::sliderFill),
             km::Field("isWarning", &GameCountDown::isWarning),
             km::Field("sliaderAni", &GameCountDown::sliaderAni));
