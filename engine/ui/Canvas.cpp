/*
 * Fits root canvases to the screen or to a camera's view, and works out which canvas above a
 * nested one decides its sort order, render mode and event camera. Enabling puts a canvas in a
 * shared list of handles and disabling takes it out; RefreshAll walks that list. Refresh does the
 * placing, and relies on the effective render mode and the scale factor being settled first.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Math.h"
#include "engine/core/Resettable.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace km {

namespace {
struct State {
    std::vector<Handle<Canvas>> canvases;
    // RefreshAll's copy of the list (a refresh may enable or disable canvases), kept from frame to
    // frame so that a steady frame allocates nothing.
    std::vector<Handle<Canvas>> refreshing;
};
State& S() {
    static Resettable<State> s("km.ui.canvas", ResetLayer::Systems);
    return *s;
}
}  // namespace

void Canvas::Reset() {
    S() = State{};
}

// Refresh gives up on an object without a RectTransform, so one is added here.
void Canvas::Awake() {
    UiSystem::EnsureStarted();
    if (!GetGameObject()->GetComponent<RectTransform>()) GetGameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    S().canvases.push_back(GetHandleAs<Canvas>());
    Refresh();
}

void Canvas::OnDisable() {
    auto& c = S().canvases;
    auto h = GetHandleAs<Canvas>();
    // Handles whose canvas is gone are swept out in the same pass.
    c.erase(std::remove_if(c.begin(), c.end(), [&](const Handle<Canvas>& x) { return x == h || !x; }),
            c.end());
}

void Canvas::LateUpdate() {
    Refresh();
}

// Appends to `out` without clearing it.
void Canvas::GetAll(std::vector<Canvas*>& out) {
    for (auto& h : S().canvases)
        if (Canvas* c = h.Get()) out.push_back(c);
}

void Canvas::RefreshAll() {
    auto& s = S();
    // Appended past what an outer call holds, so a nested call leaves that part alone.
    const size_t base = s.refreshing.size();
    s.refreshing.insert(s.refreshing.end(), s.canvases.begin(), s.canvases.end());
    // Indexed, not iterated, because a nested call may grow the vector and move its storage. With
    // 3 canvases, a nested call starts at base 3, works on entries 3 to 5 and cuts the list back
    // to 3.
    for (size_t i = base; i < s.refreshing.size(); ++i)
        if (Canvas* c = s.refreshing[i].Get()) c->Refresh();
    s.refreshing.resize(base);
}

bool Canvas::IsRootCanvas() const {
    const Transform* p = GetTransform().GetParent();
    return !p || !p->GetGameObject()->GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::GetRootCanvas() {
    // Each canvas met on the way up replaces the last, so the topmost one wins.
    Canvas* root = this;
    for (Transform* p = GetTransform().GetParent(); p; p = p->GetParent())
        if (Canvas* c = p->GetGameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

// The nearest canvas on the way up, this one included, that overrides sorting or is a root. A
// plain canvas under an overriding one with order 5 under a root with order 0 sorts at 5.
Canvas* Canvas::GetSortingCanvas() {
    for (Transform* t = &GetTransform(); t; t = t->GetParent()) {
        Canvas* c = t->GetGameObject()->GetComponent<Canvas>();
        if (c && (c->overrideSorting || c->IsRootCanvas())) return c;
    }
    return this;
}

int Canvas::GetEffectiveSortOrder() {
    return GetSortingCanvas()->sortOrder;
}

// Falling back to overlay when the camera is gone is also what lets Refresh use `worldCamera`
// without a null check in its camera branch.
RenderMode Canvas::GetEffectiveRenderMode() {
    Canvas* root = GetRootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera.Get())
        return RenderMode::ScreenSpaceOverlay;
    return root->renderMode;
}

Camera* Canvas::GetEventCamera() {
    Canvas* root = GetRootCanvas();
    switch (GetEffectiveRenderMode()) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            return root->worldCamera.Get();
        case RenderMode::WorldSpace:
            if (Camera* c = root->worldCamera.Get()) return c;
            return Camera::Main();
    }
    return nullptr;
}

float Canvas::GetScaleFactor() const {
    if (CanvasScaler* s = GetGameObject()->GetComponent<CanvasScaler>()) return s->ComputeScaleFactor();
    return scaleFactor > 0.0f ? scaleFactor : 1.0f;
}

void Canvas::Refresh() {
    if (!IsAlive() || !IsRootCanvas()) return;
    RectTransform* rt = GetGameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    RenderMode mode = GetEffectiveRenderMode();
    if (mode == RenderMode::WorldSpace) return;
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    const float s = GetScaleFactor();
    Transform& t = GetTransform();
    if (mode == RenderMode::ScreenSpaceOverlay) {
        t.SetRotation(math::kIdentity);
        // At 1920x1080 with factor 2 the rectangle is 960x540 units; scaled by 2 and centred at
        // (960, 540) it covers the screen from (0, 0).
        t.SetLocalScale(glm::vec3(s));
        t.SetPosition({w * 0.5f, h * 0.5f, 0.0f});
    } else {
        Camera* cam = worldCamera.Get();
        // Height of the camera's view at the canvas plane: a 60 degree field of view at distance
        // 100 gives 2 * 100 * tan(30), about 115.5.
        float worldHeight = cam->orthographic
                                ? 2.0f * cam->orthographicSize
                                : 2.0f * planeDistance * std::tan(cam->fieldOfView * 0.5f * math::kDeg2Rad);
        glm::quat r = cam->Rotation();
        t.SetRotation(r);
        // The rectangle is h / s units high, so this scale makes it exactly `worldHeight` high;
        // the width follows as worldHeight * w / h.
        t.SetLocalScale(glm::vec3(worldHeight * s / h));
        t.SetPosition(cam->Position() + r * glm::vec3(0, 0, planeDistance));
    }
    rt->SetDrivenByCanvas({w / s, h / s});
}

}  // namespace km
