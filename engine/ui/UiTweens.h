#pragma once
// UI tweens over the tween library (engine/tween/Tweens.h): each returns a TweenHandle that can
// be eased, delayed, looped and killed like any other, targets the component's object (so
// Tweens::Kill(object) reaches it and it dies with the object) and writes through a handle to the
// component (a destroyed component ends nothing but its own updates). A null component is one log
// line and a null handle. Start values are read when the tween starts.
//   AnchorPos / AnchorPosX / AnchorPosY   a RectTransform's anchored position (both axes or one;
//                                         the other axis is left as it is on every update)
//   Alpha          a graphic's colour alpha, or a canvas group's alpha
//   Color          a graphic's colour (all four channels)

#include <glm/glm.hpp>

#include "engine/tween/TweenHandle.h"

namespace km {

class CanvasGroup;
class Graphic;
class RectTransform;

class UiTweens {
public:
    static TweenHandle AnchorPos(RectTransform* rect, const glm::vec2& to, double seconds);
    static TweenHandle AnchorPosX(RectTransform* rect, float x, double seconds);
    static TweenHandle AnchorPosY(RectTransform* rect, float y, double seconds);
    static TweenHandle Alpha(Graphic* graphic, float to, double seconds);
    static TweenHandle Alpha(CanvasGroup* group, float to, double seconds);
    static TweenHandle Color(Graphic* graphic, const glm::vec4& to, double seconds);
};

}  // namespace km
