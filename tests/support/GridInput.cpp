/*
 * Drives a grid the way a user does, by turning a data row into a point of the viewport and
 * sending mouse or key events to the grid. Clicks and the right-button move share gridCellCentre
 * for that point, while arrow keys and type-ahead go to the grid itself and start from its current
 * row.
 */
#include "tests/support/GridInput.h"

#include "store/GridModel.h"
#include "store/StringGrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace duv::test {

QPoint gridCellCentre(StringGrid& grid, int row, int column)
{
    // Callers count data rows, so the row is translated to the model's own numbering before an
    // index is made from it.
    const QModelIndex index = grid.model()->index(grid.gridModel()->modelRow(row), column);
    // visualRect gives viewport coordinates, so it is read only after scrolling has settled where
    // the cell lies.
    grid.scrollTo(index);
    return grid.visualRect(index).center();
}

void clickGridRow(StringGrid* grid, int row, int column, Qt::KeyboardModifiers modifiers)
{
    QVERIFY(grid);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers,
                      gridCellCentre(*grid, row, column));
}

void moveGridCursor(StringGrid& grid, GridMove how, int row, const QString& typeAhead)
{
    grid.setFocus();
    switch (how) {
    case GridMove::ArrowDown:
        QTest::keyClick(&grid, Qt::Key_Down);
        break;
    case GridMove::TypeAhead:
        QTest::keyClicks(&grid, typeAhead);
        break;
    case GridMove::RightClick: {
        // Aims at the first visible column: with columns 0 and 1 hidden the loop stops at 2.
        int column = 0;
        while (grid.isColumnHidden(column))
            ++column;
        const QPoint at = gridCellCentre(grid, row, column);
        // Sent to the view, not through the window system, so no context menu opens.
        QMouseEvent press(QEvent::MouseButtonPress, at, grid.viewport()->mapToGlobal(at),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &press);
        // By the time of a release the button is already up, hence NoButton as the state where the
        // press had RightButton.
        QMouseEvent release(QEvent::MouseButtonRelease, at, grid.viewport()->mapToGlobal(at),
                            Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &release);
        break;
    }
    }
}

} // namespace duv::test
