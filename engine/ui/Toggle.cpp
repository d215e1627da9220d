/*
 * Keeps the graphic's enabled flag equal to the on state.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace km {

void Toggle::Awake() {
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // State and graphic change before the listeners run, so they see the toggle already switched.
    SetIsOnWithoutNotify(on);
    onValueChanged_.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace km
