/*
 * Derives a canvas scale from the screen size.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/input/Screen.h"

namespace km {

float CanvasScaler::ComputeScaleFactor() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    float lw = std::log2(static_cast<float>(Screen::Width()) / referenceResolution.x);
    float lh = std::log2(static_cast<float>(Screen::Height()) / referenceResolution.y);
    // For 1600x600 against 800x600, lw = 1 and lh = 0; a match of 0.5 gives 2^0.5, about 1.41.
    return std::exp2(lw + (lh - lw) * matchWidthOrHeight);
}

}  // namespace km
