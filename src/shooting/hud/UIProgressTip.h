#pragma once
// UIProgressTip: the shot-preparation tip of the shooting HUD. So far a stand-in whose calls
// do nothing.

#include "engine/scene/Component.h"

class UIProgressTip : public km::Component {
public:
    void OnCancelPrepare() {}
    // Shows the tip for `seconds` of preparation.
    void OnPrepareShoot(float seconds) {}
};
