#pragma once
// InputFrame: what the device delivered for one frame: the touch list (engine/input/Touch.h),
// key presses and releases in the order they happened, and application pause / resume events.

#include <vector>

#include "engine/input/Touch.h"

namespace km {

struct KeyEvent {
    int key = 0;  // engine/input/KeyCode.h
    bool down = true;
};

struct InputFrame {
    std::vector<Touch> touches;
    std::vector<KeyEvent> keys;
    // true = paused, false = resumed, in order.
    std::vector<bool> appPause;

    void Clear() {
        touches.clear();
        keys.clear();
        appPause.clear();
    }
};

}  // namespace km
