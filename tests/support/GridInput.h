#pragma once
// Moves a grid's cursor the ways a user does besides a left click: the arrow keys, type-ahead
// and a right-click (which also selects the row before its menu opens).
#include <QString>

namespace duv {
class StringGrid;
}

namespace duv::test {

enum class GridMove { ArrowDown, TypeAhead, RightClick };

// Moves from the current row to the data row `row` (one below it for ArrowDown); typeAhead is
// the start of that row's text in the current column.
void moveGridCursor(StringGrid& grid, GridMove how, int row, const QString& typeAhead);

} // namespace duv::test
