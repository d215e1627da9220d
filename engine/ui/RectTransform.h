#pragma once
// RectTransform: the rectangle of a UI object, placed inside its parent's rectangle.
//
// The model (all values in the parent's local units; a parent without a RectTransform counts
// as an empty rectangle at its origin):
//   anchors   anchorMin / anchorMax, fractions of the parent's rectangle; equal anchors pin the
//             object to a point, different anchors stretch it with the parent.
//   pivot     the point of the object's own rectangle (fractions) that sits at its position.
//   size      (anchorMax - anchorMin) * parent size + sizeDelta.
//   anchored position   the pivot's offset from the anchor reference point, which is the point
//             at `pivot` between the two anchor points.
// The object's Transform local position (x, y) is where its pivot is, so anchoredPosition and
// the Transform stay two views of the same place: setting one moves the other, and
// re-parenting with the world pose kept simply gives a new anchored position. z is left to the
// Transform.
// The position of a child of an active layout group is the group's to set: the group places it
// again right after any change.
// Changing an object's size, anchors or pivot keeps the anchored positions of its descendants
// (stretched children resize with it) and tells the layout group of its parent, and its own
// layout group, to place their children again (engine/ui/LayoutGroup.h).
//
// The local rectangle (`GetRect`) has its origin at the pivot: x = -pivot.x * width.

#include <array>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace km {

struct UiRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    glm::vec2 Size() const { return {width, height}; }
    // Edges included.
    bool Contains(const glm::vec2& p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

class RectTransform : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    const glm::vec2& GetAnchorMin() const { return anchorMin_; }
    const glm::vec2& GetAnchorMax() const { return anchorMax_; }
    const glm::vec2& GetPivot() const { return pivot_; }
    const glm::vec2& GetSizeDelta() const { return sizeDelta_; }
    glm::vec2 GetAnchoredPosition() const;

    void SetAnchorMin(const glm::vec2& v);
    void SetAnchorMax(const glm::vec2& v);
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);
    void SetPivot(const glm::vec2& v);
    void SetSizeDelta(const glm::vec2& v);
    void SetAnchoredPosition(const glm::vec2& v);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, GetAnchoredPosition().y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({GetAnchoredPosition().x, y}); }
    // Width and height of the rectangle (sizeDelta adjusted for the anchors' stretch).
    glm::vec2 GetSize() const;
    void SetSize(const glm::vec2& size);
    void SetWidth(float w) { SetSize({w, GetSize().y}); }
    void SetHeight(float h) { SetSize({GetSize().x, h}); }

    UiRect GetRect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    glm::vec3 GetWorldCenter() const;

    // The parent's RectTransform (null when the parent has none or this is a root).
    RectTransform* GetParentRect() const;

    // Engine internal: the root rectangle of a canvas is sized and placed by its Canvas.
    void SetDrivenByCanvas(const glm::vec2& size);

private:
    glm::vec2 AnchorReference() const;
    void SetAnchoredPositionRaw(const glm::vec2& v);
    template <class F>
    void ChangeGeometry(F&& change);
    void NotifyLayouts();

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
};

// The RectTransform of an object (null for none or a null object).
RectTransform* GetRectTransform(const GameObject* obj);

}  // namespace km
