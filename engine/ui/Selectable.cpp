/*
 * Tracks press and hover state from pointer hooks; only a press is gated by IsInteractable.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SelectedObject.h"

namespace km {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::EffectOn(GetGameObject()).interactable;
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    SelectedObject::Set(GetGameObject());
}
// Clears without asking IsInteractable, so a widget that became non-interactable while held does
// not stay pressed.
void Selectable::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
}
void Selectable::OnPointerEnter(const PointerEvent&) {
    highlighted_ = true;
}
void Selectable::OnPointerExit(const PointerEvent&) {
    highlighted_ = false;
}
void Selectable::OnDisable() {
    pressed_ = highlighted_ = false;
}

}  // namespace km
