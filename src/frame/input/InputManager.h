#pragma once
// InputManager: a drag processor that owns one set of drag handlers (start, step, end). The
// handlers are bound to this component: when it is destroyed they are dropped with it.

#include <functional>

#include "frame/input/DragProcessor.h"

namespace Qel::Util {

class InputManager : public DragProcessor {
public:
    using StartFn = std::function<void(glm::vec3)>;
    using StepFn = std::function<void(glm::vec3)>;
    using EndFn = std::function<MoveEndStatus(glm::vec3)>;

    // Clear(); IsActivated on; stores the handlers and subscribes each one that is set, in the
    // order start, step, end.
    void SetEvent(StartFn inputStart, StepFn inputIng, EndFn inputEnd);
    // IsActivated off; unsubscribes the stored handlers and forgets them.
    void Clear();
    // StartDragging() now, touch or not.
    void ForceDragging();

    void OnDestroy() override;

private:
    StartFn m_actionInputStart;
    EndFn m_actionInputEnd;
    StepFn m_actionInputIng;
    StartEvent::Token startToken_ = 0;
    StepEvent::Token stepToken_ = 0;
    EndEvent::Token endToken_ = 0;
};

}  // namespace Qel::Util
