#pragma once
// CanvasScaler: decides the scale factor of the canvas on its object.
//   ConstantPixelSize    scale factor = `scaleFactor`.
//   ScaleWithScreenSize  the canvas is treated as `referenceResolution` big: the scale is
//                        2^lerp(log2(screen w / ref w), log2(screen h / ref h), matchWidthOrHeight),
//                        so 0 matches the width, 1 the height.

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace km {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    glm::vec2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;

    // The factor for the current screen size (1 for a bad reference resolution).
    float ComputeScaleFactor() const;
};

}  // namespace km
