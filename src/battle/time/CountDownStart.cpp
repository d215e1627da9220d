/*
 * Drives two clips on one player: the start countdown, run after a delay, and the time-out banner,
 * which calls back once its clip length has passed. Both waits are delayed calls bound to the
 * widget's object.
 */
#include "battle/time/CountDownStart.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "frame/sound/SoundManager.h"

void CountDownStart::Awake() {
    if (km::Text* t = timeOut.Get()) t->SetText(kTimeOutText);
}

km::TweenHandle CountDownStart::PlayCountDownAni(float delayTime) {
    const km::Handle<CountDownStart> self = GetHandleAs<CountDownStart>();
    return km::Tweens::DelayedCall(km::TweenTarget(GetGameObject()), delayTime, [self] {
        CountDownStart* s = self.Get();
        // The widget may have been destroyed during the delay.
        if (!s) return;
        s->GetGameObject()->SetActive(true);
        if (km::ClipPlayer* a = s->ani.Get()) a->Play(kStartAni);
    });
}

float CountDownStart::GetAniLength() const {
    const km::ClipPlayer* a = ani.Get();
    // A caller that adds this to its delay then waits for the delay alone.
    return a ? a->GetStateLength(kStartAni) : 0.0f;
}

void CountDownStart::PauseAni(bool isPause) {
    km::ClipPlayer* a = ani.Get();
    km::AnimationState* state = a ? a->GetState(kStartAni) : nullptr;
    if (!state) return;
    // Resuming skips the IsPlaying test so that a speed of 0 cannot outlast the pause. Pausing
    // does test it, since a speed of 0 set on an idle clip would freeze its next start.
    if (!isPause)
        state->SetSpeed(1.0f);
    else if (a->IsPlaying(kStartAni))
        state->SetSpeed(0.0f);
}

void CountDownStart::OnTimeOut(std::function<void()> callBack) {
    GetGameObject()->SetActive(true);
    if (km::GameObject* banner = goTimeOut.Get()) banner->SetActive(true);
    km::ClipPlayer* a = ani.Get();
    // Without a clip player the wait stays 0, but the callback is still scheduled, so the end of
    // the match does not depend on the animation.
    float length = 0.0f;
    if (a) {
        a->Play(kTimeOutAni);
        length = a->GetStateLength(kTimeOutAni);
    }
    km::Tweens::DelayedCall(km::TweenTarget(GetGameObject()), length, [callBack = std::move(callBack)] {
        if (callBack) callBack();
    });
}

void CountDownStart::OnSettle() {
    if (km::GameObject* banner = goTimeOut.Get()) banner->SetActive(false);
}

void CountDownStart::PlaySound(Qel::Sound::SoundEnum sound) {
    const std::string_view name = Qel::Sound::SoundEnumName(sound);
    // A sound value without a name plays nothing.
    if (name.empty()) return;
    Qel::Sound::SoundManager::Instance().Play(std::string(name), Qel::Sound::MuteType::SoundEff, false, 1.0f);
}

KM_COMPONENT(CountDownStart, "CountDownStart", km::Field("ani", &CountDownStart::ani),
             km::Field("goTimeOut", &CountDownStart::goTimeOut),
             km::Field("timeOut", &CountDownStart::timeOut), km::Op("PlaySound", &CountDownStart::PlaySound));
