#pragma once
// UIProgressTip: the shot-preparation tip of the shooting HUD. So far a stand-in whose cancel
// does nothing.

#include "engine/scene/Component.h"

class UIProgressTip : public km::Component {
public:
    void OnCancelPrepare() {}
};
