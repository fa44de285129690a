/*
 * Checks that a GridTable and the StringGrid drawn from it stay in step in both directions. The
 * tests fill a table of four columns and one header row, put a grid on it, change one side and
 * compare the other. Table rows count the header as row 0, while the grid's model starts below it
 * and leaves out rows hidden by a search, so row numbers pass through modelRow() and tableRow()
 * before they are compared.
 */
#include "store/GridTable.h"
#include "store/StringGrid.h"
#include "tests/support/TestEnvironment.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>

using namespace duv;

namespace {

// Four books under a header row; column 3 holds a picture path the list does not show.
void fillBooks(GridTable& table)
{
    // Each book's number equals its table row, since the header takes row 0; a "3" in the first
    // column can be read as table row 3.
    table.replaceRows({{"#", "Title", "Author", "Picture"},
                       {"1", "Dune", "Herbert", "dune.jpg"},
                       {"2", "Emma", "Austen", ""},
                       {"3", "Dune Messiah", "Herbert", ""},
                       {"4", "Ulysses", "Joyce", ""}},
                      4);
}

// Gives the selection as table rows rather than view rows, so it can be compared with the table's
// own numbers. selectedRows() promises no order, hence the sort.
QList<int> selectedTableRows(const StringGrid& grid)
{
    QList<int> rows;
    for (const QModelIndex& index : grid.selectionModel()->selectedRows())
        rows << grid.gridModel()->tableRow(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The table rows the grid shows, by their number in the first column.
QStringList shownNumbers(const StringGrid& grid)
{
    QStringList numbers;
    // rowCount() covers just the rows left by a search, so a hidden book is missing from the
    // result.
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        numbers << grid.model()->index(r, 0).data().toString();
    return numbers;
}

void clickRow(StringGrid& grid, int tableRow, Qt::KeyboardModifiers modifiers = {})
{
    const QModelIndex index = grid.model()->index(grid.gridModel()->modelRow(tableRow), 1);
    // visualRect() gives viewport coordinates, so the row must be scrolled into sight and the
    // click sent to the viewport, not to the grid itself.
    grid.scrollTo(index);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, grid.visualRect(index).center());
}

} // namespace

class TestStringGrid : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsHeaderRowAsHeader();
    void columnWidthsFollowTable();
    void rowColours_data();
    void rowColours();
    void editing_data();
    void editing();
    void cellChangeRepaintsOneCell();
    void tableSelectionShowsInView();
    void clicksSelectInTable();
    void narrowDownHidesRows();
};

void TestStringGrid::showsHeaderRowAsHeader()
{
    test::TestEnvironment env;
    GridTable table(4, 1);
    fillBooks(table);
    StringGrid grid(table, "StringGrid_Book");

    QCOMPARE(grid.objectName(), "StringGrid_Book");
    QAbstractItemModel* model = grid.model();
    // Five table rows less the header leave four; model row 0 is table row 1.
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), "Title");
    QCOMPARE(model->index(0, 1).data().toString(), "Dune");
    QCOMPARE(model->index(3, 2).data().toString(), "Joyce");

    QSignalSpy headerSpy(model, &QAbstractItemModel::headerDataChanged);
    table.setCell(0, 2, "Writer");
    QCOMPARE(headerSpy.size(), 1);
    QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), "Writer");

    table.appendRow({"5", "Emma", "Austen", ""});
    QCOMPARE(model->rowCount(), 5);
    QCOMPARE(model->index(4, 1).data().toString(), "Emma");
}

void TestStringGrid::columnWidthsFollowTable()
{
    test::TestEnvironment env;
    GridTable table(4, 1);
    fillBooks(table);
    table.setColumnWidths({0, 320, 150, 0});
    StringGrid grid(table, "StringGrid_Book");

    // Width 0 means a hidden column. A failed QCOMPARE leaves just the lambda, so the test is
    // marked failed but goes on to the later checks.
    auto check = [&](const QList<int>& widths) {
        for (int c = 0; c < widths.size(); ++c) {
            QCOMPARE(grid.isColumnHidden(c), widths[c] == 0);
            if (widths[c] > 0)
                QCOMPARE(grid.columnWidth(c), widths[c]);
        }
    };
    check({0, 320, 150, 0});
    table.setColumnWidth(3, 90);
    table.setColumnWidth(2, 0);
    check({0, 320, 0, 90});
    // Rows added or removed rebuild the view's headers; the widths must survive that.
    table.setRowCount(2);
    check({0, 320, 0, 90});
}

void TestStringGrid::rowColours_data()
{
    QTest::addColumn<bool>("banded");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QColor>("colour");

    const QColor grey(240, 240, 240);
    const QColor white(Qt::white);
    // Read from the palette, because the button colour differs between platforms and styles. The
    // application object already exists here: QTEST_MAIN creates it before any test data is built.
    const QColor fixed = QGuiApplication::palette().color(QPalette::Button);
    QTest::newRow("row 1 grey") << true << 1 << 1 << grey;
    QTest::newRow("row 2 white") << true << 2 << 2 << white;
    QTest::newRow("row 3 grey") << true << 3 << 3 << grey;
    QTest::newRow("fixed column like header") << true << 1 << 0 << fixed;
    // An invalid QColor stands for no background at all: it is what value<QColor>() returns for an
    // empty variant.
    QTest::newRow("unbanded row 1") << false << 1 << 1 << QColor();
    QTest::newRow("unbanded fixed column") << false << 2 << 0 << fixed;
}

void TestStringGrid::rowColours()
{
    test::TestEnvironment env;
    QFETCH(bool, banded);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QColor, colour);
    GridTable table(4, 1);
    fillBooks(table);
    StringGrid grid(table, "StringGrid_Book");
    grid.setBanded(banded);

    const QVariant background =
        grid.model()->index(grid.gridModel()->modelRow(row), column).data(Qt::BackgroundRole);
    QCOMPARE(background.value<QColor>(), colour);
}

void TestStringGrid::editing_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("changes");

    QTest::newRow("read-only grid") << false << 1 << false;
    QTest::newRow("editable grid") << true << 1 << true;
    QTest::newRow("fixed column never") << true << 0 << false;
}

void TestStringGrid::editing()
{
    test::TestEnvironment env;
    QFETCH(bool, editable);
    QFETCH(int, column);
    QFETCH(bool, changes);
    GridTable table(4, 1);
    fillBooks(table);
    StringGrid grid(table, "StringGrid_Book");
    grid.setEditable(editable);
    const QString before = table.cell(2, column);

    const QModelIndex index = grid.model()->index(grid.gridModel()->modelRow(2), column);
    // The flag keeps the view from opening an editor; setData() must refuse on its own as well,
    // since code can call it directly.
    QCOMPARE(bool(index.flags() & Qt::ItemIsEditable), changes);
    QCOMPARE(grid.model()->setData(index, "typed"), changes);
    QCOMPARE(table.cell(2, column), changes ? QString("typed") : before);
}

void TestStringGrid::cellChangeRepaintsOneCell()
{
    test::TestEnvironment env;
    GridTable table(4, 1);
    fillBooks(table);
    StringGrid grid(table, "StringGrid_Book");
    QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(grid.model(), &QAbstractItemModel::modelReset);

    table.setCell(3, 2, "Frank Herbert");

    // A reset would also bring the new text, but a view drops its selection and current index on
    // one. So the change must arrive as a single dataChanged whose two corners are the same cell.
    QCOMPARE(reset.size(), 0);
    QCOMPARE(changed.size(), 1);
    const QModelIndex expected = grid.model()->index(grid.gridModel()->modelRow(3), 2);
    QCOMPARE(changed[0][0].toModelIndex(), expected);
    QCOMPARE(changed[0][1].toModelIndex(), expected);
    QCOMPARE(expected.data().toString(), "Frank Herbert");
}

void TestStringGrid::tableSelectionShowsInView()
{
    test::TestEnvironment env;
    GridTable table(4, 1);
    fillBooks(table);
    StringGrid grid(table, "StringGrid_Book");
    QCOMPARE(selectedTableRows(grid), QList<int>{1});

    table.setCurrentRow(3);
    QCOMPARE(selectedTableRows(grid), QList<int>{3});
    QCOMPARE(grid.gridModel()->tableRow(grid.currentIndex().row()), 3);

    // After rows are removed the view shows where the table's selection went.
    table.setSelection(2, 3);
    // Rows 2 and 3 go, so Ulysses moves up from row 4 to row 2 and takes the selection.
    table.removeSelectedRows();
    QCOMPARE(selectedTableRows(grid), QList<int>{2});
    QCOMPARE(table.currentRow(), 2);

    // Row 0 is the header and has no row in the model, so nothing can be selected in the view.
    table.setCurrentRow(0);
    QVERIFY(selectedTableRows(grid).isEmpty());
}

void TestStringGrid::clicksSelectInTable()
{
    test::TestEnvironment env;
    GridTable table(4, 1);
    fillBooks(table);
    StringGrid grid(table, "StringGrid_Book");
    grid.resize(600, 400);
    grid.show();
    // Mouse positions depend on the laid-out window, so the clicks wait until it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy clicked(&grid, &StringGrid::cellClicked);
    QSignalSpy currentChanges(&table, &GridTable::currentRowChanged);

    clickRow(grid, 2);
    QCOMPARE(table.currentRow(), 2);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked[0][0].toInt(), 2);
    QCOMPARE(clicked[0][1].toInt(), 1);
    // One click, one move of the current row: pages show a record per move.
    QCOMPARE(currentChanges.size(), 1);

    // Shift extends from the row clicked before: the range starts at 2, ends at 4, and the current
    // row moves to the clicked end.
    clickRow(grid, 4, Qt::ShiftModifier);
    QCOMPARE(table.currentRow(), 4);
    QCOMPARE(table.selectionTop(), 2);
    QCOMPARE(table.selectionBottom(), 4);
    QCOMPARE(selectedTableRows(grid), (QList<int>{2, 3, 4}));

    clickRow(grid, 1);
    QCOMPARE(table.selectionTop(), 1);
    QCOMPARE(table.selectionBottom(), 1);
    QCOMPARE(selectedTableRows(grid), QList<int>{1});
}

void TestStringGrid::narrowDownHidesRows()
{
    test::TestEnvironment env;
    GridTable table(4, 1);
    fillBooks(table);
    StringGrid grid(table, "StringGrid_Book");
    // The search bar works on the table, not on the grid; the grid follows through the table.
    GridSearchBar bar(table);
    table.setCurrentRow(3);

    QTest::keyClicks(bar.searchLine(), "dune");
    QCOMPARE(shownNumbers(grid), (QStringList{"1", "3"}));
    // Shown rows keep their table row numbers: for colours, clicks and the selection.
    QCOMPARE(grid.gridModel()->tableRow(1), 3);
    // This is the second row shown but table row 3, hence grey; counted by its place in the view
    // it would be white.
    QCOMPARE(grid.model()->index(1, 1).data(Qt::BackgroundRole).value<QColor>(),
             QColor(240, 240, 240));
    QCOMPARE(selectedTableRows(grid), QList<int>{3});
    // The text is now "dun", which still matches the same two books.
    QTest::keyClick(bar.searchLine(), Qt::Key_Backspace);
    QCOMPARE(shownNumbers(grid), (QStringList{"1", "3"}));

    // A row added while narrowed is judged by the same text.
    table.appendRow({"5", "Dune Encyclopedia", "", ""});
    table.appendRow({"6", "Middlemarch", "", ""});
    QCOMPARE(shownNumbers(grid), (QStringList{"1", "3", "5"}));
    // Table row 5 is the third row shown, so its new author appears at model row 2.
    table.setCell(5, 2, "Herbert");
    QCOMPARE(grid.model()->index(2, 2).data().toString(), "Herbert");

    // The current row hidden: nothing selected in view, the table keeps it.
    table.setCurrentRow(2);
    QVERIFY(selectedTableRows(grid).isEmpty());
    QCOMPARE(table.currentRow(), 2);

    // With the filter gone, row 2 is shown again and its selection returns from the table.
    bar.searchLine()->clear();
    QCOMPARE(shownNumbers(grid), (QStringList{"1", "2", "3", "4", "5", "6"}));
    QCOMPARE(selectedTableRows(grid), QList<int>{2});
}

QTEST_MAIN(TestStringGrid)
#include "tst_stringgrid.moc"
