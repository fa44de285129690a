#include "tests/support/GridInput.h"

#include "store/GridModel.h"
#include "store/StringGrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace duv::test {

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
        int column = 0;
        while (grid.isColumnHidden(column))
            ++column;
        const QModelIndex index = grid.gridModel()->index(grid.gridModel()->modelRow(row), column);
        grid.scrollTo(index);
        const QPoint at = grid.visualRect(index).center();
        // Sent to the view, not through the window system, so no context menu opens.
        QMouseEvent press(QEvent::MouseButtonPress, at, grid.viewport()->mapToGlobal(at),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, grid.viewport()->mapToGlobal(at),
                            Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &release);
        break;
    }
    }
}

} // namespace duv::test
