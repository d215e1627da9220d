/*
 * Builds tweens from a getter, a setter and a target value and hands them to Tweens::To with the
 * component's object as target. The getters and setters look the component up through a handle at
 * each call, so once it is gone they read zero and write nothing. Position tweens share Anchor,
 * which packs the two axes into a vec4; alpha and colour tweens build their own pair.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace km {

namespace {
template <class T>
bool Check(T* c, const char* what) {
    // A component that is no longer alive is refused like a null one, and the caller then returns
    // an empty handle.
    if (c && c->IsAlive()) return true;
    Log::Errorf("UI tween: no {} to tween", what);
    return false;
}

// axis: -1 both, 0 x, 1 y.
TweenHandle Anchor(RectTransform* rect, int axis, const glm::vec2& to, double seconds) {
    if (!Check(rect, "rectangle")) return {};
    Handle<RectTransform> h = rect->GetHandleAs<RectTransform>();
    auto get = [h]() {
        RectTransform* r = h.Get();
        glm::vec2 p = r ? r->GetAnchoredPosition() : glm::vec2(0.0f);
        return glm::vec4(p, 0.0f, 0.0f);
    };
    auto set = [h, axis](const glm::vec4& v) {
        RectTransform* r = h.Get();
        if (!r) return;
        // The position is read again at each update, so the axis not chosen keeps whatever others
        // wrote. From (10, 40), AnchorPosX to 110 also runs the second component from 40 towards
        // 0, but the axis test drops it and y stays 40.
        glm::vec2 p = r->GetAnchoredPosition();
        if (axis != 1) p.x = v.x;
        if (axis != 0) p.y = v.y;
        r->SetAnchoredPosition(p);
    };
    return Tweens::To(rect->GetGameObject(), get, set, glm::vec4(to, 0.0f, 0.0f), seconds);
}
}  // namespace

TweenHandle UiTweens::AnchorPos(RectTransform* rect, const glm::vec2& to, double seconds) {
    return Anchor(rect, -1, to, seconds);
}
TweenHandle UiTweens::AnchorPosX(RectTransform* rect, float x, double seconds) {
    return Anchor(rect, 0, {x, 0.0f}, seconds);
}
TweenHandle UiTweens::AnchorPosY(RectTransform* rect, float y, double seconds) {
    return Anchor(rect, 1, {0.0f, y}, seconds);
}

TweenHandle UiTweens::Alpha(Graphic* graphic, float to, double seconds) {
    if (!Check(graphic, "graphic")) return {};
    Handle<Graphic> h = graphic->GetHandleAs<Graphic>();
    return Tweens::To(
        graphic->GetGameObject(), [h]() { return h.Get() ? h.Get()->color.w : 0.0f; },
        [h](float v) {
            // Color writes this channel too, so when both tweens run on one graphic the later
            // write wins.
            if (Graphic* g = h.Get()) g->color.w = v;
        },
        to, seconds);
}

TweenHandle UiTweens::Alpha(CanvasGroup* group, float to, double seconds) {
    if (!Check(group, "canvas group")) return {};
    Handle<CanvasGroup> h = group->GetHandleAs<CanvasGroup>();
    return Tweens::To(
        group->GetGameObject(), [h]() { return h.Get() ? h.Get()->alpha : 0.0f; },
        [h](float v) {
            if (CanvasGroup* g = h.Get()) g->alpha = v;
        },
        to, seconds);
}

TweenHandle UiTweens::Color(Graphic* graphic, const glm::vec4& to, double seconds) {
    if (!Check(graphic, "graphic")) return {};
    Handle<Graphic> h = graphic->GetHandleAs<Graphic>();
    return Tweens::To(
        graphic->GetGameObject(), [h]() { return h.Get() ? h.Get()->color : glm::vec4(0.0f); },
        [h](const glm::vec4& v) {
            if (Graphic* g = h.Get()) g->color = v;
        },
        to, seconds);
}

}  // namespace km
