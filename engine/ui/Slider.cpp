/*
 * Turns values and pointer positions into one stored number and mirrors it in the anchors of the
 * fill and handle rectangles. The value setters go through Set, which cleans the input, stores it,
 * moves the rectangles and then notifies. A pointer position first becomes a fraction of the track
 * and then takes the same path.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"

namespace km {

void Slider::Awake() {
    UpdateVisuals();
}

float Slider::Clean(float v) const {
    // The bounds may come in either order, and std::clamp is undefined when the low one exceeds
    // the high one.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

bool Slider::Set(float v, bool notify) {
    v = Clean(v);
    if (v == value_) return false;
    value_ = v;
    // Runs before the listeners, so one that reads the slider finds value and rectangles already
    // in step.
    UpdateVisuals();
    if (notify) onValueChanged_.Invoke(v);
    return true;
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    Set(value_, true);
    // Set returns early when the value still fits, yet its fraction may have moved: 5 is 0.5 of
    // 0..10 but 0.25 of 0..20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool w) {
    whole_ = w;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

float Slider::GetNormalizedValue() const {
    if (min_ == max_) return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    float n = GetNormalizedValue();
    bool reverse = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    int axis = (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
    if (RectTransform* fill = fillRect.Get()) {
        glm::vec2 mn(0.0f), mx(1.0f);
        if (reverse) {
            // Reversed, the fill grows from the far end: n = 0.25 spans 0.75 to 1.
            mn[axis] = 1.0f - n;
        } else {
            mx[axis] = n;
        }
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 mn(0.0f), mx(1.0f);
        mn[axis] = mx[axis] = reverse ? 1.0f - n : n;
        handle->SetAnchors(mn, mx);
    }
}

void Slider::SetFromPointer(const PointerEvent& e) {
    RectTransform* track = nullptr;
    if (RectTransform* h = handleRect.Get()) track = h->GetParentRect();
    if (!track)
        if (RectTransform* f = fillRect.Get()) track = f->GetParentRect();
    if (!track) track = GetGameObject()->GetComponent<RectTransform>();
    if (!track) return;
    glm::vec2 local;
    if (!RectUtility::ScreenPointToLocalPoint(*track, e.position, RectUtility::EventCameraOf(*track), local))
        return;
    UiRect r = track->GetRect();
    int axis = (direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft) ? 0 : 1;
    float len = axis == 0 ? r.width : r.height;
    if (len <= 0.0f) return;
    // Measured from the rectangle's low edge: with x from -100 to 100, local 50 gives 0.75, which
    // the next step turns into 0.25 for RightToLeft.
    float n = std::clamp((local[axis] - r.Min()[axis]) / len, 0.0f, 1.0f);
    if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e);
}

}  // namespace km
