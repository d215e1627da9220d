#pragma once
// Selectable: the base of the widgets a pointer can use (Button, Toggle, Slider). It keeps the
// interactable flag and the pointer state (highlighted while a pointer is over it, pressed while
// one that went down on it is held). A widget is interactable when its own flag is set, it is
// active and enabled, and no canvas group above it says otherwise. A pointer going down on an
// interactable widget selects its object (SelectedObject.h).

#include "engine/scene/Component.h"

namespace km {

class Selectable : public Component {
public:
    bool interactable = true;

    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    bool IsHighlighted() const { return highlighted_; }

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnDisable() override;

private:
    bool pressed_ = false;
    bool highlighted_ = false;
};

}  // namespace km
