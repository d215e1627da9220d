#pragma once
// Canvas: the root of a UI tree. Its object gets a RectTransform (added when missing) that the
// canvas sizes and places:
//
//   ScreenSpaceOverlay  world units are screen pixels: the canvas rectangle covers the screen
//                       (origin bottom-left), scaled by the scale factor, at z = 0.
//   ScreenSpaceCamera   the canvas stands `planeDistance` in front of `worldCamera`, facing it
//                       and filling its view, so a point of the canvas shows at the same screen
//                       pixel as it would on an overlay canvas. Without a camera it behaves as an
//                       overlay canvas.
//   WorldSpace          the canvas keeps the pose and size its object gives it; pointer events
//                       use `worldCamera`, else the main camera.
//
// Scale factor: from a CanvasScaler on the same object when there is one, else `scaleFactor`.
// The canvas rectangle is screen size / scale factor (canvas units).
// Sort order: canvases with a higher sort order are on top (pointer hits go to them first);
// overlay canvases are above camera and world canvases. A canvas under another canvas is part of
// that canvas unless `overrideSorting` is set, in which case it sorts on its own `sortOrder`.
//
// The canvas brings its rectangle up to date when it is enabled, at the start of every frame
// (before pointer dispatch), after the late hooks, and on `Refresh()`.

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace km {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> worldCamera;
    float planeDistance = 100.0f;
    int sortOrder = 0;
    bool overrideSorting = false;
    float scaleFactor = 1.0f;  // used when no CanvasScaler is on the object

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Whether this canvas has no canvas above it.
    bool IsRootCanvas() const;
    Canvas* GetRootCanvas();
    // The canvas whose sort order decides (this, when root or overriding; else the parent's).
    Canvas* GetSortingCanvas();
    int GetEffectiveSortOrder();
    RenderMode GetEffectiveRenderMode();
    // The camera pointer events of this canvas go through: null for overlay canvases (and
    // camera canvases without a camera).
    Camera* GetEventCamera();
    float GetScaleFactor() const;

    // Sizes and places the canvas rectangle now (root canvases only).
    void Refresh();

    // Every enabled canvas, in the order they were enabled.
    static void GetAll(std::vector<Canvas*>& out);
    static void RefreshAll();
    static void Reset();
};

}  // namespace km
