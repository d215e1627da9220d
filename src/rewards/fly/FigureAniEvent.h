#pragma once
// FigureAniEvent: the event component of the countdown settlement's count-up clip. Its events
// have the panel (`settle`) count its figures up over 1.27 s (PlayAniDollar, PlayAniDiamond,
// PlayAniAll, and PlayfigureAni, the event of the count-up clip that the gift's panel shares) and
// play sounds on the effect channel.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "frame/sound/SoundEnum.h"

class CountdownSettlement;

class FigureAniEvent : public km::Component {
public:
    static constexpr float kCountUpTime = 1.27f;

    km::Handle<CountdownSettlement> settle;

    void PlayAniDollar();
    void PlayAniDiamond();
    void PlayAniAll();
    void PlaySound(Qel::Sound::SoundEnum sound);
};
