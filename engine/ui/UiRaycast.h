#pragma once
// The UI ray cast: which graphics lie under a screen point, topmost first.
//
// A graphic is a candidate when it is a raycast target, active and enabled, inside an enabled
// canvas, not under a canvas group that stops blocking raycasts, and the point falls in its
// rectangle (through its canvas's event camera) where IsRaycastLocationValid accepts it.
// Order (topmost first):
//   1. overlay canvases before camera and world canvases;
//   2. higher sort order first (Canvas::GetEffectiveSortOrder; an overriding sub-canvas sorts
//      on its own);
//   3. equal sort orders: the canvas enabled later first;
//   4. within a canvas, reverse drawing order: drawing goes depth first, parents before their
//      children and earlier siblings before later ones, so children come before their parents
//      and later siblings before earlier ones.

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Handle.h"

namespace km {

class Canvas;
class Graphic;

struct UiRaycastHit {
    Handle<GameObject> object;
    Handle<Graphic> graphic;
    Handle<Canvas> canvas;  // the canvas that sorts the hit
    int sortOrder = 0;
    int depth = 0;               // drawing index within its canvas
    glm::vec2 localPoint{0.0f};  // in the graphic's rectangle
};

class UiRaycast {
public:
    // Fills `out` (cleared first) and returns the number of hits.
    static int RaycastAll(const glm::vec2& screen, std::vector<UiRaycastHit>& out);
    // Only the graphics that belong to `canvas` (its subtree, overriding sub-canvases included).
    static int RaycastCanvas(Canvas* canvas, const glm::vec2& screen, std::vector<UiRaycastHit>& out);
    // The object of the topmost hit, or null.
    static GameObject* Topmost(const glm::vec2& screen);
};

}  // namespace km
