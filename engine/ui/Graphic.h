#pragma once
// Graphic: the base of everything a canvas shows (Image, RawImage, Text). It holds the colour
// (r, g, b, a in [0, 1]) and whether it is a pointer target. There are no pixels: a graphic is
// its rectangle (the RectTransform on its object), and a pointer hits it when the point lies in
// that rectangle (edges included) and IsRaycastLocationValid agrees. `material` is the material
// it is drawn with (null: the default one); headless, only its values are kept.

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace km {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;
    MaterialRef material;

    void Awake() override;

    float GetAlpha() const { return color.w; }
    void SetAlpha(float a) { color.w = a; }
    // Colour alpha times the alpha of the canvas groups above.
    float GetEffectiveAlpha() const;

    RectTransform* GetRectTransform() const;
    // The nearest canvas at or above the object (null outside any canvas).
    Canvas* GetCanvas() const;

    // Local point (in the rectangle's space) that a pointer hit landed on; true to accept it.
    virtual bool IsRaycastLocationValid(const glm::vec2& localPoint) const { return true; }
};

}  // namespace km
