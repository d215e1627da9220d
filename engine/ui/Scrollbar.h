#pragma once
// Scrollbar: a Selectable holding a position in [0, 1] (`value`) along its track, with a handle
// of `size` (0..1) of the track. Setting the value clamps it and tells the listeners when it
// changed; SetValueWithoutNotify changes it silently. Headless nothing drags the handle: code
// and pointer hooks of other components move it. In documents: "interactable", "value", "size".

#include "engine/core/CallbackList.h"
#include "engine/ui/Selectable.h"

namespace km {

class Scrollbar : public Selectable {
public:
    float GetValue() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float GetSize() const { return size_; }
    void SetSize(float s);
    CallbackList<float>& OnValueChanged() { return onValueChanged_; }

private:
    float value_ = 0.0f;
    float size_ = 0.2f;
    CallbackList<float> onValueChanged_;
};

}  // namespace km
