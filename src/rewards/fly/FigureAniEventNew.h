#pragma once
// FigureAniEventNew: the event component of the gift's count-up clip. Its event PlayfigureAni
// has the currency panel (`settle`) count its figures up over 1.27 s.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class UISettle;

class FigureAniEventNew : public km::Component {
public:
    static constexpr float kCountUpTime = 1.27f;

    km::Handle<UISettle> settle;

    void PlayfigureAni();
};
