#pragma once
// Layout groups: components that place the active children of their object (those with a
// RectTransform, in sibling order) inside their own rectangle.
//
//   HorizontalLayoutGroup  children side by side from the left, `spacing` apart
//   VerticalLayoutGroup    children one under the other from the top, `spacing` apart
//   GridLayoutGroup        (engine/ui/GridLayoutGroup.h) children in cells of `cellSize`
//
// Children keep their own sizes (the grid gives each child its cell size). A placed child gets
// both anchors at the group's top-left corner, and its anchored position puts its rectangle at
// the computed place (its pivot is respected). `padding` is kept free inside the group's
// rectangle; `childAlignment` places the block of children in what is left (upper-left by
// default), and each child across the main axis.
//
// When placing happens: at once whenever something the layout depends on changes (a child
// enabled, disabled, resized or re-anchored; the group's own rectangle or settings changed;
// the group enabled), so a child's position read later in the frame is already the laid-out
// one. Changes the group cannot see (sibling order changed on the Transform, a child destroyed
// before the frame's flush point) are picked up by `Rebuild()`, which the UI runs for every group
// at the start of each frame before pointer dispatch, and which anyone may call.

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/text/TextAnchor.h"

namespace km {

class RectTransform;

struct UiPadding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

class LayoutGroup : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    const UiPadding& GetPadding() const { return padding_; }
    void SetPadding(const UiPadding& p);
    TextAnchor GetChildAlignment() const { return alignment_; }
    void SetChildAlignment(TextAnchor a);

    // Places the children now (nothing while the group is not active and enabled).
    void Rebuild();

    // Engine internal: something under `obj` changed; re-places when `obj` holds a group.
    static void NotifyChanged(GameObject* obj);
    // Re-places every active group (the per-frame pass).
    static void RebuildAll();
    static void Reset();

protected:
    // Places the given children: positions relative to the group's top-left corner, y downwards.
    virtual void Place() = 0;
    // Helpers for Place(): the children to place, and putting one child's rectangle with its
    // top-left corner at (left, top) measured from the group's inner top-left corner.
    void CollectChildren();
    void PutChild(RectTransform* child, float left, float top);
    // Fraction of the free space before the block, along x and y (0 = left/top).
    glm::vec2 AlignmentFraction() const;

    UiPadding padding_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    std::vector<RectTransform*> children_;  // filled by CollectChildren for one Place()

private:
    bool applying_ = false;
};

// Children in a row or a column.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float GetSpacing() const { return spacing_; }
    void SetSpacing(float s);

protected:
    void PlaceAlong(int axis);
    float spacing_ = 0.0f;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    void Place() override { PlaceAlong(0); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    void Place() override { PlaceAlong(1); }
};

}  // namespace km
