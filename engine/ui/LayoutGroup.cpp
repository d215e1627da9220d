/*
 * Positions the children of a UI object in a row, a column or a grid. Setters, enabling, change
 * notices and the RebuildAll pass all lead to Rebuild, which gathers the children, lets the
 * subclass's Place compute offsets and has PutChild write them. Offsets run from the padded
 * top-left corner with y downwards; PutChild turns them into anchored positions with y upwards. A
 * shared list of handles to the enabled groups drives RebuildAll.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Resettable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace km {

namespace {
struct State {
    std::vector<Handle<LayoutGroup>> groups;  // enabled groups, in the order they were enabled
};
State& S() {
    static Resettable<State> s("km.ui.layout", ResetLayer::Systems);
    return *s;
}
}  // namespace

void LayoutGroup::Reset() {
    S() = State{};
}

void LayoutGroup::OnEnable() {
    S().groups.push_back(GetHandleAs<LayoutGroup>());
    Rebuild();
}

void LayoutGroup::OnDisable() {
    auto& g = S().groups;
    auto h = GetHandleAs<LayoutGroup>();
    // Handles that no longer resolve are swept out in the same pass.
    g.erase(std::remove_if(g.begin(), g.end(), [&](const Handle<LayoutGroup>& x) { return x == h || !x; }),
            g.end());
}

void LayoutGroup::SetPadding(const UiPadding& p) {
    padding_ = p;
    Rebuild();
}

void LayoutGroup::SetChildAlignment(TextAnchor a) {
    alignment_ = a;
    Rebuild();
}

void LayoutGroup::NotifyChanged(GameObject* obj) {
    if (!obj) return;
    std::vector<LayoutGroup*> groups;
    obj->GetComponents<LayoutGroup>(groups);
    for (LayoutGroup* g : groups)
        g->Rebuild();
}

void LayoutGroup::RebuildAll() {
    // Copy: placing may enable or disable groups.
    std::vector<Handle<LayoutGroup>> groups = S().groups;
    // Each handle is resolved just before use, so a group destroyed by an earlier placement is
    // skipped.
    for (auto& h : groups)
        if (LayoutGroup* g = h.Get()) g->Rebuild();
}

void LayoutGroup::Rebuild() {
    // Placing moves and resizes children, which can notify this same group; the flag turns such
    // nested calls away, so they neither recurse nor refill children_ while Place is looping over
    // it.
    if (applying_ || !IsActiveAndEnabled()) return;
    if (!GetRectTransform(GetGameObject())) return;
    applying_ = true;
    CollectChildren();
    Place();
    // The raw pointers are valid for this pass only, so none are kept until the next.
    children_.clear();
    applying_ = false;
}

void LayoutGroup::CollectChildren() {
    children_.clear();
    Transform& t = GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i) {
        GameObject* c = t.GetChild(i)->GetGameObject();
        if (!c->IsActiveSelf()) continue;
        if (RectTransform* rt = c->GetComponent<RectTransform>()) children_.push_back(rt);
    }
}

glm::vec2 LayoutGroup::AlignmentFraction() const {
    // Reads the anchor's number as row * 3 + column, so TextAnchor's order matters: 5 is column 2,
    // row 1 and gives (1.0, 0.5).
    int a = static_cast<int>(alignment_);
    return {static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f};
}

void LayoutGroup::PutChild(RectTransform* child, float left, float top) {
    if (child->GetAnchorMin() != glm::vec2(0, 1) || child->GetAnchorMax() != glm::vec2(0, 1)) {
        // The size is read before the anchors change, because the size delta is relative to them.
        // Once both anchors coincide, the delta equals the size, so writing it back keeps the
        // child's dimensions.
        glm::vec2 size = child->GetSize();
        child->SetAnchors({0, 1}, {0, 1});
        child->SetSizeDelta(size);
    }
    glm::vec2 s = child->GetSize();
    glm::vec2 p = child->GetPivot();
    float x = padding_.left + left + p.x * s.x;
    // The pivot is measured from the bottom, hence 1 - p.y for its distance from the top. With top
    // padding 10, top 0, height 40 and pivot 0.5, y is -30.
    float y = -(padding_.top + top + (1.0f - p.y) * s.y);
    child->SetAnchoredPosition({x, y});
}

void HorizontalOrVerticalLayoutGroup::SetSpacing(float s) {
    spacing_ = s;
    Rebuild();
}

void HorizontalOrVerticalLayoutGroup::PlaceAlong(int axis) {
    RectTransform* self = GetRectTransform(GetGameObject());
    glm::vec2 inner =
        self->GetSize() - glm::vec2(padding_.left + padding_.right, padding_.top + padding_.bottom);
    float total = 0.0f;
    for (size_t i = 0; i < children_.size(); ++i)
        total += children_[i]->GetSize()[axis] + (i > 0 ? spacing_ : 0.0f);
    glm::vec2 frac = AlignmentFraction();
    int cross = 1 - axis;
    // Goes negative when the children overflow: inner 100, total 140 and a fraction of 0.5 start
    // at -20, spilling equally at both ends.
    float pos = (inner[axis] - total) * frac[axis];
    for (RectTransform* c : children_) {
        glm::vec2 s = c->GetSize();
        float across = (inner[cross] - s[cross]) * frac[cross];
        if (axis == 0) {
            PutChild(c, pos, across);
        } else {
            PutChild(c, across, pos);
        }
        pos += s[axis] + spacing_;
    }
}

void GridLayoutGroup::SetCellSize(const glm::vec2& s) {
    cellSize_ = s;
    Rebuild();
}
void GridLayoutGroup::SetSpacing(const glm::vec2& s) {
    spacing_ = s;
    Rebuild();
}
void GridLayoutGroup::SetStartCorner(Corner c) {
    corner_ = c;
    Rebuild();
}
void GridLayoutGroup::SetStartAxis(Axis a) {
    axis_ = a;
    Rebuild();
}
void GridLayoutGroup::SetConstraint(Constraint c, int count) {
    constraint_ = c;
    constraintCount_ = std::max(1, count);
    Rebuild();
}

void GridLayoutGroup::Place() {
    const int n = static_cast<int>(children_.size());
    if (n == 0) return;
    RectTransform* self = GetRectTransform(GetGameObject());
    glm::vec2 inner =
        self->GetSize() - glm::vec2(padding_.left + padding_.right, padding_.top + padding_.bottom);
    auto fit = [&](int a) {
        // n cells need only n - 1 gaps, so one spacing is added before dividing: inner 320, cell
        // 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps rounding error from losing a cell
        // that fits exactly.
        float c = std::floor((inner[a] + spacing_[a] + 0.001f) / (cellSize_[a] + spacing_[a]));
        return std::max(1, static_cast<int>(c));
    };
    int cols, rows;
    if (constraint_ == Constraint::FixedColumnCount) {
        cols = constraintCount_;
        // Rounds up so a partly filled line still counts: 7 children in 3 columns take 3 rows.
        rows = (n + cols - 1) / cols;
    } else if (constraint_ == Constraint::FixedRowCount) {
        rows = constraintCount_;
        cols = (n + rows - 1) / rows;
    } else if (axis_ == Axis::Horizontal) {
        cols = fit(0);
        rows = (n + cols - 1) / cols;
    } else {
        rows = fit(1);
        cols = (n + rows - 1) / rows;
    }
    // Lines actually used (a grid of fewer children than a line is only as wide as they are).
    int usedCols = axis_ == Axis::Horizontal ? std::min(cols, n) : cols;
    int usedRows = axis_ == Axis::Vertical ? std::min(rows, n) : rows;
    glm::vec2 block(usedCols * cellSize_.x + (usedCols - 1) * spacing_.x,
                    usedRows * cellSize_.y + (usedRows - 1) * spacing_.y);
    glm::vec2 start = (inner - block) * AlignmentFraction();
    bool right = corner_ == Corner::UpperRight || corner_ == Corner::LowerRight;
    bool lower = corner_ == Corner::LowerLeft || corner_ == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (axis_ == Axis::Horizontal) {
            x = i % cols;
            y = i / cols;
        } else {
            x = i / rows;
            y = i % rows;
        }
        // Mirrors within the used columns, so the block keeps its extent and its alignment: of 3,
        // column 0 becomes 2.
        if (right) x = usedCols - 1 - x;
        if (lower) y = usedRows - 1 - y;
        RectTransform* c = children_[i];
        // Must come before PutChild, which reads the child's size to apply the pivot.
        c->SetSize(cellSize_);
        PutChild(c, start.x + x * (cellSize_.x + spacing_.x), start.y + y * (cellSize_.y + spacing_.y));
    }
}

}  // namespace km
