#pragma once
// TweenMoveRectTransformOffset: moves its own interface rectangle vertically from where it is
// by `offset` on real time (see UiTween). Only y moves: the x of `offset` has no effect. With
// `forever` it goes back and forth without end.

#include <glm/glm.hpp>

#include "engine/scene/Handle.h"
#include "frame/uifx/UiTween.h"

namespace tarvo {

class TweenMoveRectTransformOffset : public UiTween {
public:
    glm::vec2 offset{0.0f, 0.0f};
    glm::vec2 from{0.0f, 0.0f};
    glm::vec2 to{0.0f, 0.0f};
    bool forever = false;
    km::Handle<km::RectTransform> rectTrans;
    glm::vec2 mPos{0.0f};

    // from = the rectangle's anchored position, to = from + offset, x kept at from.x.
    void SetInitPos();
    void Stop() { mDoUpdate = false; }

    void Awake() override;
    void Update() override;

private:
    float keepX_ = 0.0f;
};

}  // namespace tarvo
