#pragma once
// Toggle: a Selectable with an on/off state. A click on an interactable toggle flips it. Changing
// the state (by click or SetIsOn) tells the listeners with the new value and shows `graphic`
// (the check mark) exactly when on; SetIsOnWithoutNotify changes it silently.

#include "engine/core/CallbackList.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Selectable.h"

namespace km {

class Graphic;

class Toggle : public Selectable {
public:
    Handle<Graphic> graphic;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    CallbackList<bool>& OnValueChanged() { return onValueChanged_; }

    void Awake() override;
    void OnPointerClick(const PointerEvent& e) override;

private:
    void ShowGraphic();
    bool isOn_ = true;
    CallbackList<bool> onValueChanged_;
};

}  // namespace km
