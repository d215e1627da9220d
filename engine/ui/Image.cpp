/*
 * Sizes an image from its sprite and decides, from the sprite's alpha, whether a hit inside its
 * rectangle counts.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace km {

const std::string& Image::GetSpriteName() const {
    static const std::string empty;
    return sprite_ ? sprite_->name : empty;
}

void Image::SetFillAmount(float v) {
    fillAmount_ = std::clamp(v, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    if (RectTransform* rt = GetRectTransform()) rt->SetSize(sprite_->size);
}

bool Image::IsRaycastLocationValid(const glm::vec2& localPoint) const {
    if (alphaHitTestMinimumThreshold <= 0.0f) return true;
    // Tested before the sprite, so a threshold above 1 rejects even an image without one.
    if (alphaHitTestMinimumThreshold > 1.0f) return false;
    if (!sprite_) return true;
    RectTransform* rt = GetRectTransform();
    if (!rt) return true;
    UiRect r = rt->GetRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return false;
    // Maps the point to fractions of the rectangle: r.x = -50, width 200 and x = 50 give 0.5.
    glm::vec2 uv((localPoint.x - r.x) / r.width, (localPoint.y - r.y) / r.height);
    return sprite_->AlphaAt(uv) >= alphaHitTestMinimumThreshold;
}

}  // namespace km
