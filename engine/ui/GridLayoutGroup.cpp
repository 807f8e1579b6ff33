/*
 * Placement happens in two steps: Grid turns the child count into columns and rows, then SetLayout
 * aligns the occupied block and places each child in its cell. PreferredSize uses the same Grid,
 * so measuring and placing agree on the column count. In flexible mode that count depends on the
 * rectangle's current width, so the preferred height follows from the width.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace engine {
namespace {
const auto kReg = Reflect<GridLayoutGroup>("GridLayoutGroup")
                      .Base<LayoutGroup>()
                      .Field("cellSize", &GridLayoutGroup::cellSize)
                      .Field("spacing", &GridLayoutGroup::spacing)
                      .Field("startCorner", &GridLayoutGroup::startCorner)
                      .Field("startAxis", &GridLayoutGroup::startAxis)
                      .Field("constraint", &GridLayoutGroup::constraint)
                      .Field("constraintCount", &GridLayoutGroup::constraintCount);

int CeilDiv(int a, int b) {
    // Rounds up: 7 children in 3 columns need (7 + 3 - 1) / 3 = 3 rows.
    return b > 0 ? (a + b - 1) / b : a;
}
}  // namespace

std::pair<int, int> GridLayoutGroup::Grid(int n) {
    const int count = std::max(1, constraintCount);
    int columns;
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = count;
    } else if (constraint == GridConstraint::FixedRowCount) {
        columns = std::max(1, CeilDiv(n, count));
    } else {
        auto* r = GetComponent<RectTransform>();
        float width = r ? r->rect().width - padding.horizontal() : 0;
        // The last column has no gap after it, so one spacing is added to the width: 320 wide with
        // cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The small 0.001 keeps rounding
        // error from losing a column that fits exactly.
        float step = cellSize.x + spacing.x;
        columns =
            step > 0 ? std::max(1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / step))) : 1;
    }
    // A fixed row count is kept even when there are fewer children than rows.
    int rows = constraint == GridConstraint::FixedRowCount ? count : std::max(1, CeilDiv(n, columns));
    return {columns, rows};
}

Vector2 GridLayoutGroup::PreferredSize() {
    int n = static_cast<int>(Children().size());
    auto [columns, rows] = Grid(n);
    if (constraint == GridConstraint::Flexible) rows = std::max(1, CeilDiv(n, columns));
    return {padding.horizontal() + columns * cellSize.x + std::max(0, columns - 1) * spacing.x,
            padding.vertical() + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

void GridLayoutGroup::SetLayout() {
    const std::vector<RectTransform*>& children = Children();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    auto [columns, rows] = Grid(n);
    // Cells actually used, for alignment of a partly filled grid.
    int usedColumns = startAxis == GridAxis::Horizontal ? std::min(columns, n) : CeilDiv(n, rows);
    // With 3 columns filled horizontally, 5 children use 3 columns and 2 rows, while 2 children
    // use 2 columns and 1 row.
    int usedRows = startAxis == GridAxis::Horizontal ? CeilDiv(n, columns) : std::min(rows, n);
    Vector2 block{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                  usedRows * cellSize.y + (usedRows - 1) * spacing.y};
    Vector2 origin = AlignmentOffset(block);
    const bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int column = startAxis == GridAxis::Horizontal ? i % columns : i / rows;
        int row = startAxis == GridAxis::Horizontal ? i / columns : i % rows;
        // Mirrors within the used cells, not the full grid, so the block stays where alignment put
        // it: with 3 used columns, column 0 becomes 2.
        if (fromRight) column = usedColumns - 1 - column;
        if (fromBottom) row = usedRows - 1 - row;
        Place(*children[static_cast<size_t>(i)], origin.x + column * (cellSize.x + spacing.x),
              origin.y + row * (cellSize.y + spacing.y), cellSize);
    }
}

}  // namespace engine
