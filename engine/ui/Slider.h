#pragma once
// Slider: a Selectable holding a value in [minValue, maxValue] (rounded when wholeNumbers).
// Setting the value clamps it, moves the fill and handle rectangles (their anchors follow the
// normalised value along `direction`) and tells the listeners when it changed;
// SetValueWithoutNotify changes it silently. A pointer that goes down on or drags an
// interactable slider sets the value from where it is along the track (the handle's parent, else
// the fill's parent, else the slider's own rectangle).

#include "engine/core/CallbackList.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Selectable.h"

namespace km {

class RectTransform;

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;

    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction d);
    float GetMinValue() const { return min_; }
    float GetMaxValue() const { return max_; }
    void SetRange(float min, float max);
    void SetMinValue(float min) { SetRange(min, max_); }
    void SetMaxValue(float max) { SetRange(min_, max); }
    bool GetWholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool w);

    float GetValue() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float GetNormalizedValue() const;
    void SetNormalizedValue(float n);
    CallbackList<float>& OnValueChanged() { return onValueChanged_; }

    void Awake() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    float Clean(float v) const;
    bool Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEvent& e);

    Direction direction_ = Direction::LeftToRight;
    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
    CallbackList<float> onValueChanged_;
};

}  // namespace km
