/*
 * Works out a UI rectangle's size, local rectangle and anchored position on demand from its
 * anchors, pivot and size delta, asking up the parent chain each time. Only those four values are
 * stored; the place itself lives in the Transform's local position. Setters of geometry go through
 * ChangeGeometry, which saves anchored positions, applies the change, writes the positions back
 * and then tells the layout groups.
 */
#include "engine/ui/RectTransform.h"

#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/LayoutGroup.h"

namespace km {

RectTransform* GetRectTransform(const GameObject* obj) {
    return obj ? obj->GetComponent<RectTransform>() : nullptr;
}

void RectTransform::Awake() {}

// The parent's group must place its children again when one appears or goes, so OnDisable sends
// the same notice.
void RectTransform::OnEnable() {
    if (RectTransform* p = GetParentRect()) LayoutGroup::NotifyChanged(p->GetGameObject());
}

void RectTransform::OnDisable() {
    if (RectTransform* p = GetParentRect()) LayoutGroup::NotifyChanged(p->GetGameObject());
}

RectTransform* RectTransform::GetParentRect() const {
    Transform* p = GetTransform().GetParent();
    return p ? GetRectTransform(p->GetGameObject()) : nullptr;
}

// Recurses up to the first parent without a RectTransform, which counts as size 0. Anchors 0 to 1
// in a parent 200 wide with a size delta of -20 give 180.
glm::vec2 RectTransform::GetSize() const {
    glm::vec2 parentSize(0.0f);
    if (RectTransform* p = GetParentRect()) parentSize = p->GetSize();
    return (anchorMax_ - anchorMin_) * parentSize + sizeDelta_;
}

UiRect RectTransform::GetRect() const {
    glm::vec2 s = GetSize();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// With a parent spanning -100 to 100, anchors 0.25 and 0.75 lie at -50 and 50; a pivot of 0 then
// gives -50, a pivot of 0.5 gives 0.
glm::vec2 RectTransform::AnchorReference() const {
    RectTransform* p = GetParentRect();
    if (!p) return glm::vec2(0.0f);
    UiRect pr = p->GetRect();
    glm::vec2 aMin = pr.Min() + anchorMin_ * pr.Size();
    glm::vec2 aMax = pr.Min() + anchorMax_ * pr.Size();
    return aMin + (aMax - aMin) * pivot_;
}

glm::vec2 RectTransform::GetAnchoredPosition() const {
    glm::vec3 lp = GetTransform().GetLocalPosition();
    return glm::vec2(lp.x, lp.y) - AnchorReference();
}

// Sends no layout notice, so ChangeGeometry can restore a whole subtree and notify once at the
// end.
void RectTransform::SetAnchoredPositionRaw(const glm::vec2& v) {
    Transform& t = GetTransform();
    glm::vec2 p = AnchorReference() + v;
    t.SetLocalPosition({p.x, p.y, t.GetLocalPosition().z});
}

void RectTransform::SetAnchoredPosition(const glm::vec2& v) {
    SetAnchoredPositionRaw(v);
    // A child of a layout group is placed by the group.
    if (RectTransform* p = GetParentRect()) LayoutGroup::NotifyChanged(p->GetGameObject());
}

namespace {
// Goes on below children that have no RectTransform, so rectangles nested deeper are saved too.
void CollectRectChildren(const Transform& t, std::vector<std::pair<RectTransform*, glm::vec2>>& out) {
    for (int i = 0; i < t.GetChildCount(); ++i) {
        Transform* c = t.GetChild(i);
        if (RectTransform* rt = GetRectTransform(c->GetGameObject()))
            out.emplace_back(rt, rt->GetAnchoredPosition());
        CollectRectChildren(*c, out);
    }
}
}  // namespace

template <class F>
void RectTransform::ChangeGeometry(F&& change) {
    // Descendants keep their anchored positions; their Transforms follow the new rectangles.
    std::vector<std::pair<RectTransform*, glm::vec2>> saved;
    // Must be read before the change: anchored positions are derived from the current anchors,
    // pivots and parent sizes, and would come out different afterwards.
    saved.emplace_back(this, GetAnchoredPosition());
    CollectRectChildren(GetTransform(), saved);
    change();
    for (auto& [rt, ap] : saved)
        rt->SetAnchoredPositionRaw(ap);
    NotifyLayouts();
}

void RectTransform::NotifyLayouts() {
    LayoutGroup::NotifyChanged(GetGameObject());
    if (RectTransform* p = GetParentRect()) LayoutGroup::NotifyChanged(p->GetGameObject());
}

void RectTransform::SetAnchorMin(const glm::vec2& v) {
    ChangeGeometry([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(const glm::vec2& v) {
    ChangeGeometry([&] { anchorMax_ = v; });
}
void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    ChangeGeometry([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::SetPivot(const glm::vec2& v) {
    ChangeGeometry([&] { pivot_ = v; });
}
void RectTransform::SetSizeDelta(const glm::vec2& v) {
    if (v == sizeDelta_) return;
    ChangeGeometry([&] { sizeDelta_ = v; });
}
// The stretched part of the size does not depend on sizeDelta_, so adding the missing difference
// is exact. At size 180 with delta -20, asking for 150 sets the delta to -50.
void RectTransform::SetSize(const glm::vec2& size) {
    SetSizeDelta(sizeDelta_ + (size - GetSize()));
}

void RectTransform::SetDrivenByCanvas(const glm::vec2& size) {
    // An unchanged canvas size stops here, without a walk over the descendants or a layout notice.
    if (anchorMin_ == glm::vec2(0.5f) && anchorMax_ == glm::vec2(0.5f) && pivot_ == glm::vec2(0.5f) &&
        sizeDelta_ == size)
        return;
    ChangeGeometry([&] {
        anchorMin_ = anchorMax_ = pivot_ = glm::vec2(0.5f);
        sizeDelta_ = size;
    });
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    UiRect r = GetRect();
    const Transform& t = GetTransform();
    return {t.TransformPoint({r.x, r.y, 0.0f}), t.TransformPoint({r.x, r.y + r.height, 0.0f}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0.0f}),
            t.TransformPoint({r.x + r.width, r.y, 0.0f})};
}

glm::vec3 RectTransform::GetWorldCenter() const {
    glm::vec2 c = GetRect().Center();
    return GetTransform().TransformPoint({c.x, c.y, 0.0f});
}

}  // namespace km
