#pragma once
// Moves a grid's cursor the ways a user does: a left click on a row, the arrow keys,
// type-ahead and a right-click (which also selects the row before its menu opens).
#include <QPoint>
#include <QString>

namespace duv {
class StringGrid;
}

namespace duv::test {

enum class GridMove { ArrowDown, TypeAhead, RightClick };

// The middle of a data row's cell in the given column, scrolled into view first.
QPoint gridCellCentre(StringGrid& grid, int row, int column = 0);
// Left-clicks there.
void clickGridRow(StringGrid* grid, int row, int column = 0, Qt::KeyboardModifiers modifiers = {});

// Moves from the current row to the data row `row` (one below it for ArrowDown); typeAhead is
// the start of that row's text in the current column.
void moveGridCursor(StringGrid& grid, GridMove how, int row, const QString& typeAhead);

} // namespace duv::test
