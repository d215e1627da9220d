#pragma once
// Drag detection beneath the shooter: a static drag state stepped every frame by each active
// DragProcessor component (normally one in the shooting scene).
//
// There is no distance or time threshold: a drag starts in the frame a touch goes down (its
// Began phase), every later frame with a touch is a drag step at the first touch's position, and
// the drag ends in the first frame without any touch, reporting the last step's position. While
// IsWatchMode is set or IsActivated is clear nothing is stepped (a drag under way is frozen).
// Screen positions are the touch's pixel position as (x, y, 0).
//
// The state (but `last_pos`) is static and survives scene loads. Handlers should be bound to
// their owner (DragEvent::Add with a handle): a handler whose owner was destroyed is dropped and
// never called. Main thread only.

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "frame/input/DragEvent.h"

namespace Qel::Util {

// Result of a drag-end handler; the detector ignores it.
enum class MoveEndStatus : int32_t { None = 0, Loosing = 1, Canceling = 2 };

class DragProcessor : public km::Component {
public:
    using StartEvent = DragEvent<void(glm::vec3)>;
    using EndEvent = DragEvent<MoveEndStatus(glm::vec3)>;
    using StepEvent = DragEvent<void(glm::vec3)>;

    static bool IsActivated();
    static void SetActivated(bool on);
    static bool IsWatchMode();
    static void SetWatchMode(bool on);
    // Set by the shooter for shotguns; detection behaves the same either way.
    static bool AllowMoveInShoot();
    static void SetAllowMoveInShoot(bool on);
    static bool IsDragging();
    // Where the drag started; (0,0,0) when none.
    static glm::vec3 DragStartPos();

    static StartEvent& OnDragStart();
    static EndEvent& OnDragEnd();
    static StepEvent& OnDragging();

    // Dragging; the start is the first touch's position ((0,0,0) without one); OnDragStart.
    static void StartDragging();
    // Stops dragging without OnDragEnd; DragStartPos stays. A held finger starts nothing new.
    static void UndoTouch();
    // Removes every handler; IsActivated and allowMoveInShoot off; DragStartPos (0,0,0). The
    // dragging flag is left as it is.
    static void ClearAll();

    // Screen position of this component's last drag step.
    const glm::vec3& LastPos() const { return last_pos; }

    void Update() override;

    static void Reset();

private:
    glm::vec3 last_pos{0.0f};
};

}  // namespace Qel::Util
