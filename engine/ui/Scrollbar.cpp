/*
 * Clamps values and sizes to [0, 1] and notifies only when the clamped value differs: 1.5 set at 1
 * is silent.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>

namespace km {

void Scrollbar::SetValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == value_) return;
    value_ = v;
    onValueChanged_.Invoke(v);
}

void Scrollbar::SetValueWithoutNotify(float v) {
    value_ = std::clamp(v, 0.0f, 1.0f);
}

void Scrollbar::SetSize(float s) {
    size_ = std::clamp(s, 0.0f, 1.0f);
}

}  // namespace km
