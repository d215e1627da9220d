/*
 * Runs a small state machine over the touch input, with its flags, start position and three events
 * in one shared resettable state. Update moves it from idle to dragging when a touch begins, sends
 * step events while touches remain and sends the end event when none is left. StartDragging and
 * UndoTouch change the same dragging flag from outside, and the next Update carries on from there.
 */
#include "frame/input/DragProcessor.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Resettable.h"
#include "engine/input/Input.h"

namespace Qel::Util {
namespace {

struct DragState {
    bool is_dragging = false;
    glm::vec3 DragStartPos{0.0f};
    bool _IsActivated = false;
    bool IsWatchMode = false;
    bool allowMoveInShoot = false;
    DragProcessor::StartEvent onStart;
    DragProcessor::EndEvent onEnd;
    DragProcessor::StepEvent onStep;
};

DragState& S() {
    static km::Resettable<DragState> s("Qel::Util::DragProcessor", km::ResetLayer::Game);
    return *s;
}

glm::vec3 FirstTouchPos() {
    if (km::Input::TouchCount() == 0) return glm::vec3(0.0f);
    const glm::vec2 p = km::Input::GetTouch(0).position;
    return {p.x, p.y, 0.0f};
}

// Looks at every touch, while the reported position comes from the first one only.
bool AnyTouchBegan() {
    for (const km::Touch& t : km::Input::Touches())
        if (t.phase == km::TouchPhase::Began) return true;
    return false;
}

}  // namespace

bool DragProcessor::IsActivated() {
    return S()._IsActivated;
}
void DragProcessor::SetActivated(bool on) {
    S()._IsActivated = on;
}
bool DragProcessor::IsWatchMode() {
    return S().IsWatchMode;
}
void DragProcessor::SetWatchMode(bool on) {
    S().IsWatchMode = on;
}
bool DragProcessor::AllowMoveInShoot() {
    return S().allowMoveInShoot;
}
void DragProcessor::SetAllowMoveInShoot(bool on) {
    S().allowMoveInShoot = on;
}
bool DragProcessor::IsDragging() {
    return S().is_dragging;
}
glm::vec3 DragProcessor::DragStartPos() {
    return S().DragStartPos;
}

DragProcessor::StartEvent& DragProcessor::OnDragStart() {
    return S().onStart;
}
DragProcessor::EndEvent& DragProcessor::OnDragEnd() {
    return S().onEnd;
}
DragProcessor::StepEvent& DragProcessor::OnDragging() {
    return S().onStep;
}

void DragProcessor::StartDragging() {
    DragState& s = S();
    s.is_dragging = true;
    s.DragStartPos = FirstTouchPos();
    // The flag and start position are set before the handlers run, so a handler can read both or
    // cancel the drag with UndoTouch.
    s.onStart.Invoke(s.DragStartPos);
}

void DragProcessor::UndoTouch() {
    S().is_dragging = false;
}

void DragProcessor::ClearAll() {
    DragState& s = S();
    s.onStart.Clear();
    s.onEnd.Clear();
    s.onStep.Clear();
    // Watch mode is not touched here and stays as it was set.
    s._IsActivated = false;
    s.allowMoveInShoot = false;
    s.DragStartPos = glm::vec3(0.0f);
}

void DragProcessor::Update() {
    DragState& s = S();
    if (s.IsWatchMode || !s._IsActivated) return;
    if (s.is_dragging) {
        if (km::Input::TouchCount() > 0) {
            const glm::vec3 p = FirstTouchPos();
            s.onStep.Invoke(p);
            // Stored after the handlers ran, so during a step LastPos still gives the previous
            // step's position.
            last_pos = p;
        } else {
            s.onEnd.Invoke(last_pos);
            // Cleared after the end handlers, which therefore still see IsDragging true and the
            // original start position.
            s.is_dragging = false;
            s.DragStartPos = glm::vec3(0.0f);
        }
        // A drag under way never reaches the start test, so a second finger going down does not
        // restart it.
        return;
    }
    if (AnyTouchBegan()) StartDragging();
}

void DragProcessor::Reset() {
    DragState& s = S();
    // The events are part of the state, so this drops their handlers along with the flags.
    s = DragState{};
}

}  // namespace Qel::Util

KM_COMPONENT(Qel::Util::DragProcessor, "DragProcessor");
