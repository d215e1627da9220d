#pragma once
// FigureAniEventNew: the event component of the currency panel's count-up clip. Its events have
// the panel (`settle`) count its figures up over 1.27 s (PlayAniDollar, PlayAniDiamond,
// PlayAniAll, and PlayfigureAni, the name the gift's clip uses) and play sounds on the effect
// channel.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "frame/sound/SoundEnum.h"

class UISettle;

class FigureAniEventNew : public km::Component {
public:
    static constexpr float kCountUpTime = 1.27f;

    km::Handle<UISettle> settle;

    void PlayAniDollar();
    void PlayAniDiamond();
    void PlayAniAll();
    void PlayfigureAni() { PlayAniAll(); }
    void PlaySound(Qel::Sound::SoundEnum sound);
};
