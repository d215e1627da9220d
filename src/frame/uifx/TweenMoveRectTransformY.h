#pragma once
// TweenMoveRectTransformY: moves its own interface rectangle vertically from `from`.y to `to`.y
// on real time (see UiTween); x stays at `from`.x. When created the rectangle's anchored
// position is put at `from`. With `forever` it goes back and forth without end.

#include <glm/glm.hpp>

#include "engine/scene/Handle.h"
#include "frame/uifx/UiTween.h"

namespace tarvo {

class TweenMoveRectTransformY : public UiTween {
public:
    glm::vec2 from{1.0f, 1.0f};
    glm::vec2 to{1.0f, 1.0f};
    bool forever = false;
    km::Handle<km::RectTransform> rectTrans;
    glm::vec2 mPos{0.0f};

    void Stop() { mDoUpdate = false; }

    void Awake() override;
    void Update() override;

private:
    float keepX_ = 0.0f;
};

}  // namespace tarvo
