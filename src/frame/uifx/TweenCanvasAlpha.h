#pragma once
// TweenCanvasAlpha: fades a canvas group's alpha from `from` to `to` on real time (see
// UiTween). When created it takes the group of its own object (adding one) unless one is set,
// puts the alpha at `from` and blocks pointer hits exactly when the alpha is not 0. At the end
// the alpha is set for the end of the run and blocking is set again the same way.

#include "engine/scene/Handle.h"
#include "frame/uifx/UiTween.h"

namespace km {
class CanvasGroup;
}

namespace tarvo {

class TweenCanvasAlpha : public UiTween {
public:
    float from = 1.0f;
    float to = 1.0f;
    km::Handle<km::CanvasGroup> canvasGroup;

    void Awake() override;
    void Update() override;

private:
    void SetAlpha(float v);
};

}  // namespace tarvo
