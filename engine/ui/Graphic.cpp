/*
 * Connects a graphic to its rectangle, the canvas groups acting on it and its canvas, looking each
 * up at the call and caching nothing.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace km {

void Graphic::Awake() {
    // A rectangle already on the object is kept with its values.
    if (!GetGameObject()->GetComponent<RectTransform>()) GetGameObject()->AddComponent<RectTransform>();
}

float Graphic::GetEffectiveAlpha() const {
    return color.w * CanvasGroup::EffectOn(GetGameObject()).alpha;
}

RectTransform* Graphic::GetRectTransform() const {
    return GetGameObject()->GetComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    return GetGameObject()->GetComponentInParent<Canvas>(true);
}

}  // namespace km
