#pragma once
// CountDownStart: the start countdown of a time-limited level and its "TIME'S UP" banner, on the
// shooting HUD. The view plays the start clip when the match is ready (PlayCountDownAni, a delayed
// call it keeps to pause and resume) and starts the clock after the delay plus the clip's length;
// the match end plays the banner clip and calls on when it has run (OnTimeOut); the settlement
// hides the banner (OnSettle). The widget's object is shown when one of its clips starts. A pause
// holds the start clip only while it plays (PauseAni). Main thread only.

#include <functional>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Text.h"
#include "frame/sound/SoundEnum.h"

class CountDownStart : public km::Component {
public:
    static constexpr const char* kStartAni = "CountDownStartAni";
    static constexpr const char* kTimeOutAni = "TimeOutAni";
    static constexpr const char* kTimeOutText = "TIME'S UP";

    km::Handle<km::ClipPlayer> ani;
    km::Handle<km::GameObject> goTimeOut;
    km::Handle<km::Text> timeOut;

    // Plays the start clip after `delayTime` seconds; the handle of that delayed call.
    km::TweenHandle PlayCountDownAni(float delayTime);
    // Length of the start clip (0 without it).
    float GetAniLength() const;
    // true freezes the start clip when it is playing; false always lets it run at speed 1.
    void PauseAni(bool isPause);
    // Shows the banner, plays its clip and calls `callBack` after the clip's length.
    void OnTimeOut(std::function<void()> callBack);
    // Hides the banner.
    void OnSettle();
    // For the start clip's events: plays the sound on the effect channel.
    void PlaySound(Qel::Sound::SoundEnum sound);

    void Awake() override;
};
