/*
 * Pointer clicks and presses from code share one path, which counts the click before any listener
 * runs.
 */
#include "engine/ui/Button.h"

namespace km {

bool Button::Press() {
    if (!IsInteractable()) return false;
    ++clicks_;
    PersistentBindings::InvokeAll(bindings);
    onClick_.Invoke();
    return true;
}

void Button::OnPointerClick(const PointerEvent&) {
    Press();
}

}  // namespace km
