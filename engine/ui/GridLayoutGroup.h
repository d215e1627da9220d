#pragma once
// GridLayoutGroup: places the active children in a grid of equal cells (each child is given the
// cell size), filling lines along `startAxis` from `startCorner`. The number of cells per line
// is what fits across the group's inner width (height for a vertical start axis), at least 1,
// unless `constraint` fixes the column or row count. See engine/ui/LayoutGroup.h for when
// placing happens.

#include "engine/ui/LayoutGroup.h"

namespace km {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    const glm::vec2& GetCellSize() const { return cellSize_; }
    void SetCellSize(const glm::vec2& s);
    const glm::vec2& GetSpacing() const { return spacing_; }
    void SetSpacing(const glm::vec2& s);
    Corner GetStartCorner() const { return corner_; }
    void SetStartCorner(Corner c);
    Axis GetStartAxis() const { return axis_; }
    void SetStartAxis(Axis a);
    Constraint GetConstraint() const { return constraint_; }
    int GetConstraintCount() const { return constraintCount_; }
    // A count below 1 counts as 1.
    void SetConstraint(Constraint c, int count = 2);
    void SetConstraintType(Constraint c) { SetConstraint(c, constraintCount_); }
    void SetConstraintCount(int count) { SetConstraint(constraint_, count); }

protected:
    void Place() override;

private:
    glm::vec2 cellSize_{100.0f, 100.0f};
    glm::vec2 spacing_{0.0f, 0.0f};
    Corner corner_ = Corner::UpperLeft;
    Axis axis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace km
