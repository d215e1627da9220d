#pragma once
// EventSystem: pointer dispatch to the UI. One pointer per touch id; each sample (id, phase,
// screen position) is dispatched like this:
//
//   Began      the topmost raycast hit (UiRaycast) is the pointer's current object: it and its
//              ancestors get OnPointerEnter; OnPointerDown goes to the first object, from the hit
//              up through its ancestors, that has a handler for it (the press target; when none
//              has one, the first object with an OnPointerClick handler becomes the press target);
//              the first object with an OnDrag handler becomes the drag target.
//   Moved      enter/exit follow the new topmost hit (exit goes to the objects left, child first;
//              enter to the objects entered, child first). Once the pointer is `DragThreshold()`
//              pixels or more from where it went down, the drag target gets OnBeginDrag; if the
//              press target is another object it gets OnPointerUp and the press can no longer
//              click. While dragging, every movement gives the drag target OnDrag.
//   Ended      the press target gets OnPointerUp, then OnPointerClick when the pointer was
//              released over an object whose click handler is the press target (and no drag
//              took the press away); a drag ends with OnEndDrag; then the pointer exits.
//   Cancelled  as Ended without the click.
//
// "Has a handler": one of the object's live, active and enabled components overrides that
// Component hook; every such component of the object gets the call. The event bubbles no
// further than that object.
//
// Samples come from the frame's touches (Input::Touches(), engine/input/Input.h: one pointer per
// finger id; Stationary touches give no sample), or from a touch source set in their place,
// polled once per frame in the input phase right after the input is sampled, and from `Queue`
// (dispatched at the same point); `Process` dispatches one sample at once (tools and tests).

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Events.h"
#include "engine/scene/Handle.h"

namespace km {

struct PointerSample {
    int pointerId = 0;
    PointerPhase phase = PointerPhase::Began;
    glm::vec2 position{0.0f};
};

// Which pointer hooks a component overrides: the component's hook bits (engine/scene/Component.h)
// shifted down by kHookPointerShift.
enum PointerHookBits : uint32_t {
    kPointerDown = kHookPointerDown >> kHookPointerShift,
    kPointerUp = kHookPointerUp >> kHookPointerShift,
    kPointerClick = kHookPointerClick >> kHookPointerShift,
    kPointerEnter = kHookPointerEnter >> kHookPointerShift,
    kPointerExit = kHookPointerExit >> kHookPointerShift,
    kPointerBeginDrag = kHookBeginDrag >> kHookPointerShift,
    kPointerDrag = kHookDrag >> kHookPointerShift,
    kPointerEndDrag = kHookEndDrag >> kHookPointerShift,
};

class EventSystem {
public:
    using TouchSource = std::function<void(std::vector<PointerSample>& out)>;

    // Default 10 pixels.
    static float DragThreshold();
    static void SetDragThreshold(float pixels);

    static void Process(const PointerSample& sample);
    static void Process(int pointerId, PointerPhase phase, const glm::vec2& position) {
        Process(PointerSample{pointerId, phase, position});
    }
    static void Queue(const PointerSample& sample);
    // Replaces the frame's touches as the source of samples (an empty function: the touches
    // again). A touch that did not move may be left out or given as Moved at the same place.
    static void SetTouchSource(TouchSource source);
    // Frame step: the touch source's samples, then the queued ones.
    static void DispatchFrame();

    // State of a pointer that is down (null / false when it is not).
    static bool IsPointerDown(int pointerId);
    static bool IsDragging(int pointerId);
    static GameObject* GetPressTarget(int pointerId);
    static GameObject* GetHovered(int pointerId);
    // Whether a pointer that is down is over a UI raycast target; any pointer for -1.
    static bool IsPointerOverUI(int pointerId = -1);

    // Pointer hooks that the component's type overrides (PointerHookBits).
    static uint32_t PointerHooksOf(const Component& c);

    static void Reset();
};

}  // namespace km
