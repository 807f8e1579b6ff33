#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis { Horizontal = 0, Vertical = 1 };
enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

// Children in cells of cellSize, filled along startAxis from startCorner. Flexible fits as many
// columns as the width allows (at least one).
class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    Vector2 PreferredSize() override;

private:
    // Columns and rows for n children.
    std::pair<int, int> Grid(int n);
};

}  // namespace engine
