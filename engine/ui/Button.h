#pragma once
// Button: a Selectable that clicks. A click (engine/ui/EventSystem.h: released over the button
// after going down on it) on an interactable button runs its persistent bindings (from the
// document, in order), then its click listeners (in the order added). `Press()` does the same
// from code. A listener may destroy the button or its panel: the remaining listeners still run
// (objects are freed only at the frame's flush point) and the button touches nothing of its own
// afterwards.

#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/ui/PersistentBinding.h"
#include "engine/ui/Selectable.h"

namespace km {

class Button : public Selectable {
public:
    std::vector<PersistentBinding> bindings;

    CallbackList<>& OnClick() { return onClick_; }
    int ClickCount() const { return clicks_; }

    // Clicks when interactable; returns whether it clicked.
    bool Press();

    void OnPointerClick(const PointerEvent& e) override;

private:
    CallbackList<> onClick_;
    int clicks_ = 0;
};

}  // namespace km
