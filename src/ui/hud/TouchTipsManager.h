#pragma once
// TouchTipsManager: the hint "Best Control Area" of the battle HUD. A touch that starts a draw in
// the upper half of the screen (y >= half the screen height, counted from the bottom) shows the
// hint group (the parent of `touchTipsRect`) and starts a blink sequence: the picture fades
// between alpha 0.5 and 1 four times (0.5 s a fade, 4 s in all), then the group hides. A second
// such touch starts a second sequence beside the first; the first to end hides the group.
//
// `interrupt()` (the shoot view's clean-up when the match is left) marks the manager: every
// running sequence notices it at its next step (within one fade + 0.1 s), hides the group and
// ends; a sequence started afterwards ends after its first fade-up. An interrupted sequence runs
// no quit action: the clean-up runs when the match is already being left, so `doQuitWork` (the
// pause button's quit, which the view sets) would open the pause dialog over the ended match.
// Sequences are routines on the manager's object. Main thread only.

#include <functional>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class TouchTipsManager : public km::Component {
public:
    static constexpr const char* kTips = "Best Control Area";
    static constexpr float kFade = 0.5f;
    static constexpr float kInterruptWait = 0.1f;
    static constexpr int kBlinks = 3;

    // ---- template ----
    km::Handle<km::RectTransform> touchTipsRect;
    km::Handle<km::Text> txtTips;

    bool bInterrupt = false;
    // The view's quit action; an interrupted sequence does not run it (see above).
    std::function<void()> doQuitWork;

    bool isAnimated() const { return isAnimated_; }
    void isAnimated(bool on) { isAnimated_ = on; }
    // The hint group: the parent of `touchTipsRect`.
    km::GameObject* goTips();
    km::Image* touchTipsImg();
    // The screen height in pixels, read once.
    float screenHeight();

    // The shooter's touch-start callback (screen position, y from the bottom).
    void tryShowTips(glm::vec3 screenTouchPos);
    // The blink sequence, fades of `dur` seconds.
    km::Routine spark(float dur);
    void interrupt();

private:
    static km::Routine Spark(km::Handle<TouchTipsManager> self, float dur);

    bool isAnimated_ = false;
    km::Handle<km::GameObject> _goTips;
    km::Handle<km::Image> _touchTipsImg;
    float _screenHeight = -1.0f;
};
