#pragma once
// MouseLock: hides the pointer cursor every frame. A headless run draws no cursor; the flag is
// the state a display would follow.

#include "engine/scene/Component.h"

class MouseLock : public km::Component {
public:
    void Update() override;
    // False once a MouseLock has run a frame (until a reset).
    static bool CursorVisible();
    static void Reset();
};
