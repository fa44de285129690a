// The in-memory table: sorting, the search that narrows the rows down while the user types,
// removing selected rows, and where the current row ends up.
#include "store/GridTable.h"
#include "store/TableFile.h"
#include "tests/support/TableCells.h"
#include "tests/support/TestEnvironment.h"

#include <QSignalSpy>
#include <QTest>

using namespace duv;
using duv::test::cellsOf;
using duv::test::TestEnvironment;

using Rows = QList<QStringList>;
using RowNumbers = QList<int>;

namespace {

// Row 0 of the given rows becomes the header. The row count is set first, so every setRow call
// below lands on a row that exists.
void fill(GridTable& table, const Rows& rows)
{
    table.setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        table.setRow(r, rows[r]);
}

// Counts in table rows, where row 0 is the header and is left out, so {1, 3} over kFruit means
// Apple and Cherry. The narrowing tests compare these lists, which makes both a missing row and an
// extra one show up.
RowNumbers visibleDataRows(const GridTable& table)
{
    RowNumbers rows;
    for (int r = 1; r < table.rowCount(); ++r)
        if (!table.isRowHidden(r))
            rows << r;
    return rows;
}

// Column 0 of every row: enough to tell rows apart.
QStringList firstColumn(const GridTable& table)
{
    // The header's text comes first in the result, which is why the expected lists below begin
    // with "Name", "Key" or the like.
    QStringList out;
    for (int r = 0; r < table.rowCount(); ++r)
        out << table.cell(r, 0);
    return out;
}

// The expected row numbers in the narrowing, removal and clamping tests are worked out from these
// cells. Changing one letter can break several of them: "r" finds rows 1, 3, 4 and 5 only because
// banana and YELLOW have no r. "Sahara" sits in the last column, which narrowDown() sets to zero
// width.
const Rows kFruit{{"Name", "Colour", "Note"},  // 0
                  {"Apple", "red", ""},        // 1
                  {"banana", "YELLOW", ""},    // 2
                  {"Cherry", "red", "sweet"},  // 3
                  {"date", "brown", "Sahara"}, // 4
                  {"Elderberry", "black", ""}};

} // namespace

// Qt Test calls each private slot as a test, and a slot with a _data twin once per row of that
// twin. Tests build their own GridTable, so no state passes from one to the next.
class GridTableTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void designedTable();
    void sortByColumn_data();
    void sortByColumn();
    void narrowDown_data();
    void narrowDown();
    void narrowDownMatching_data();
    void narrowDownMatching();
    void narrowDownSeesEditedCells_data();
    void narrowDownSeesEditedCells();
    void narrowDownFollowsRowChanges();
    void hiddenRowsAreSaved();
    void removeSelectedRows_data();
    void removeSelectedRows();
    void currentRowIsClamped_data();
    void currentRowIsClamped();
};

// A table made with four columns, one of them fixed, already holds a header row and one blank data
// row, and its current row is that data row and not the header.
void GridTableTest::designedTable()
{
    GridTable table(4, 1);
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.columnCount(), 4);
    QCOMPARE(table.designColumnCount(), 4);
    QCOMPARE(table.fixedColumns(), 1);
    QCOMPARE(table.currentRow(), 1);
    QCOMPARE(cellsOf(table), (Rows{{"", "", "", ""}, {"", "", "", ""}}));
}

void GridTableTest::sortByColumn_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QStringList>("sortedFirstColumn");

    // Three keys come in a fixed order of equal texts: b before B, and A before a. A sort that
    // ignores case but is not stable could swap either pair.
    const Rows mixedCase{{"Key", "Tag"}, {"b", "1"}, {"A", "2"},
                         {"a", "3"},     {"B", "4"}, {"c", "5"}};
    QTest::newRow("ignores case, equal texts keep their order")
        << mixedCase << 0 << Qt::AscendingOrder << QStringList{"Key", "A", "a", "b", "B", "c"};
    // Descending is not the ascending result read backwards. That would give c, B, b, a, A, while
    // equal texts must keep the order they had in the table: b before B, A before a.
    QTest::newRow("descending, equal texts keep their order")
        << mixedCase << 0 << Qt::DescendingOrder << QStringList{"Key", "c", "b", "B", "A", "a"};
    // Sorting by year gives 1980, 1999, 2010. Column 0 reads Mike, Zulu, Alpha only if the names
    // travel with their years.
    QTest::newRow("other column carries whole rows")
        << Rows{{"Name", "Year"}, {"Zulu", "1999"}, {"Alpha", "2010"}, {"Mike", "1980"}} << 1
        << Qt::AscendingOrder << QStringList{"Name", "Mike", "Zulu", "Alpha"};
    QTest::newRow("header row stays first even when it sorts later")
        << Rows{{"zzz"}, {"b"}, {"a"}} << 0 << Qt::AscendingOrder << QStringList{"zzz", "a", "b"};
    // Compared as text, "100" comes before "9" because 1 is less than 9; by number it would be
    // last.
    QTest::newRow("text order, not numeric")
        << Rows{{"#"}, {"10"}, {"9"}, {"100"}} << 0 << Qt::AscendingOrder
        << QStringList{"#", "10", "100", "9"};
    QTest::newRow("empty cells first") << Rows{{"H"}, {"x"}, {""}, {"a"}} << 0 << Qt::AscendingOrder
                                       << QStringList{"H", "", "a", "x"};
    // Column 5 does not exist in this one-column table, so the sort must leave b ahead of a.
    QTest::newRow("column out of range leaves the order")
        << Rows{{"H"}, {"b"}, {"a"}} << 5 << Qt::AscendingOrder << QStringList{"H", "b", "a"};
}

void GridTableTest::sortByColumn()
{
    QFETCH(Rows, rows);
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, sortedFirstColumn);
    // The header row sets the column count, so each data set needs a header as wide as its widest
    // row.
    GridTable table(int(rows.first().size()));
    fill(table, rows);
    table.sortByColumn(column, order);
    QCOMPARE(firstColumn(table), sortedFirstColumn);
    // Rows move whole: every original row is still there once.
    QCOMPARE(table.rowCount(), int(rows.size()));
    // Comparing how often each row occurs, before and after, also holds for duplicate rows. With
    // the equal row count above, it proves the sort only reordered the table.
    for (const QStringList& r : rows)
        QCOMPARE(cellsOf(table).count(r), rows.count(r));
}

void GridTableTest::narrowDown_data()
{
    // Both lists run in step: shown[i] is what must be visible after typed[i], so they need the
    // same length.
    QTest::addColumn<QStringList>("typed");       // search texts, one per keystroke
    QTest::addColumn<QList<RowNumbers>>("shown"); // visible data rows after each

    const RowNumbers all{1, 2, 3, 4, 5};
    QTest::newRow("case ignored both ways")
        << QStringList{"YELL", "apple", "RED"} << QList<RowNumbers>{{2}, {1}, {1, 3}};
    // The only match is in the Note column, which narrowDown() has set to zero width; a column the
    // user cannot see is still searched.
    QTest::newRow("any column, hidden or not") << QStringList{"sahara"} << QList<RowNumbers>{{4}};
    // Deleting a letter must bring rows back. "er" leaves Cherry and Elderberry, and the return to
    // "e" has to show Apple, banana and date again, although they were hidden the step before.
    QTest::newRow("typing on and deleting back")
        << QStringList{"e", "er", "err", "er", "e", ""}
        << QList<RowNumbers>{{1, 2, 3, 4, 5}, {3, 5}, {3, 5}, {3, 5}, {1, 2, 3, 4, 5}, all};
    QTest::newRow("a, ab, back to a")
        << QStringList{"a", "ap", "a"} << QList<RowNumbers>{{1, 2, 4, 5}, {1}, {1, 2, 4, 5}};
    // Each text contains the one before it but does not begin with it. The matches can still only
    // shrink: "r" gives four rows, "er" two, "ber" and "rber" just Elderberry.
    QTest::newRow("text grown at the front") << QStringList{"r", "er", "ber", "rber"}
                                             << QList<RowNumbers>{{1, 3, 4, 5}, {3, 5}, {5}, {5}};
    // "brown" is longer than "red" but does not contain it, so date, hidden a step earlier, has to
    // reappear. A longer text alone does not mean that only the rows still shown need a look.
    QTest::newRow("text replaced by a longer unrelated one")
        << QStringList{"red", "brown"} << QList<RowNumbers>{{1, 3}, {4}};
    // banana was hidden by "apple" and must come back for "an", while Apple must go.
    QTest::newRow("shorter text that is no part of the old one")
        << QStringList{"apple", "an"} << QList<RowNumbers>{{1}, {2}};
    // Once no row is left, the next text must still be tried against the hidden ones; here "e"
    // brings back all five.
    QTest::newRow("nothing matches, then something")
        << QStringList{"x", "xq", "e"} << QList<RowNumbers>{{}, {}, {1, 2, 3, 4, 5}};
    // "Colour" stands in row 0 only. The header does not count as a match, yet narrowDown() checks
    // that it stays visible.
    QTest::newRow("header text alone matches nothing")
        << QStringList{"colour"} << QList<RowNumbers>{{}};
    QTest::newRow("empty text shows all") << QStringList{""} << QList<RowNumbers>{all};
}

void GridTableTest::narrowDown()
{
    QFETCH(QStringList, typed);
    QFETCH(QList<RowNumbers>, shown);
    GridTable table(3);
    fill(table, kFruit);
    // Zero width hides the Note column, so the "sahara" case proves that the search reads cells
    // and not what is on screen.
    table.setColumnWidth(2, 0);
    // One table takes all the keystrokes of a case, so each search starts from the rows the
    // previous one left hidden. A fresh table per text would miss errors in carrying that state
    // on.
    for (int i = 0; i < typed.size(); ++i) {
        table.narrowDown(typed[i]);
        QCOMPARE(table.narrowText(), typed[i]);
        QVERIFY2(visibleDataRows(table) == shown[i], qPrintable(typed[i]));
        QVERIFY(!table.isRowHidden(0));
    }
    QCOMPARE(cellsOf(table), kFruit); // narrowing never changes the table
}

// Where in a cell a text may be found, and which characters count as equal. Each case is one
// two-cell row with one search text.
void GridTableTest::narrowDownMatching_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("shown");

    // Sixteen letters, each occurring once, so a search text can match at one place only and the
    // cases below can aim at the start, the middle or the very end.
    const QStringList alphabet{"abcdefghijklmnop", ""};
    QTest::newRow("at the very end") << alphabet << "nop" << true;
    QTest::newRow("at the very end, other case") << alphabet << "NOP" << true;
    QTest::newRow("at the very start") << alphabet << "ABC" << true;
    QTest::newRow("in the middle") << alphabet << "hij" << true;
    QTest::newRow("whole cell") << alphabet << "ABCDEFGHIJKLMNOP" << true;
    // "op" matches the last two letters and the q would lie beyond the cell, so the comparison has
    // to stop at the cell's end.
    QTest::newRow("one past the end") << alphabet << "opq" << false;
    QTest::newRow("longer than the cell") << alphabet << "abcdefghijklmnopq" << false;
    // One letter more than the alphabet above makes seventeen, and the match is the last two.
    QTest::newRow("end of an odd length") << QStringList{"abcdefghijklmnopq", ""} << "pq" << true;
    QTest::newRow("short cell") << QStringList{"Dune", ""} << "un" << true;
    QTest::newRow("short cell, no match") << QStringList{"Dune", ""} << "nu" << false;
    // Every a could begin a match, but only the last one is followed by b. The search must go on
    // after each failed start, and the next case must end without a match.
    QTest::newRow("many near misses first")
        << QStringList{"aaaaaaaaaaaaaaaaaaaab", ""} << "AB" << true;
    QTest::newRow("only near misses") << QStringList{"aaaaaaaaaaaaaaaaaaaa", ""} << "ab" << false;
    QTest::newRow("rare letter late in the text")
        << QStringList{"crossing zone", ""} << "sing z" << true;
    // "ing z" is in the cell, but an s stands before it and not an r. Finding the z and most of
    // the text is not enough.
    QTest::newRow("rare letter late in the text, no match")
        << QStringList{"crossing zone", ""} << "ring z" << false;
    QTest::newRow("rare letter near the cell's end")
        << QStringList{"quick brown fox", ""} << "own fox" << true;
    QTest::newRow("digits and punctuation") << QStringList{"ISBN 978-3-16", ""} << "8-3" << true;
    QTest::newRow("blank") << QStringList{"two words", ""} << " " << true;
    // Written one after the other the cells would read "abcd" and contain "bc". A match has to lie
    // within one cell.
    QTest::newRow("not across cells") << QStringList{"ab", "cd"} << "bc" << false;
    QTest::newRow("second cell") << QStringList{"ab", "cd"} << "CD" << true;
    // The same rule when the first cell holds a letter outside ASCII.
    QTest::newRow("not across cells after accents")
        << QStringList{"Café ab", "cd"} << "bc" << false;
    QTest::newRow("after an empty cell") << QStringList{"", "cd"} << "cd" << true;
    // U+212A in the first cell is not the match here; it must not keep "KEY" from being found in
    // the second.
    QTest::newRow("Kelvin sign elsewhere in the row")
        << QStringList{"\u212A", "monkey"} << "KEY" << true;
    // Case folding makes U+212A equal to k, so a plain "0 k" finds it. The long s, U+017F, is
    // equal to s in the same way in the next case.
    QTest::newRow("Kelvin sign is a k") << QStringList{"300 \u212A", ""} << "0 k" << true;
    QTest::newRow("long s is an s") << QStringList{"Gro\u017F", ""} << "GROS" << true;
    QTest::newRow("accented search text") << QStringList{"ÉCOLE", ""} << "école" << true;
    QTest::newRow("accented text, ASCII search") << QStringList{"Ærøskøbing", ""} << "SKØ" << true;
    // The four UTF-8 bytes are one character that takes two QChars in a QString, so positions
    // after it are shifted by one more than the characters seen.
    QTest::newRow("after a surrogate pair")
        << QStringList{QString::fromUtf8("\xf0\x9f\x8e\xac film noir"), ""} << "FILM" << true;
    QTest::newRow("surrogate pair searched")
        << QStringList{QString::fromUtf8("a\xf0\x9f\x8e\xac"), ""}
        << QString::fromUtf8("\xf0\x9f\x8e\xac") << true;
}

void GridTableTest::narrowDownMatching()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, search);
    QFETCH(bool, shown);
    GridTable table(2);
    // The cells under test are row 1. Row 2 matches none of the search texts, and its check below
    // fails if a search simply shows everything.
    fill(table, Rows{{"Header", "Other"}, cells, {"zzz", "zzz"}});
    table.narrowDown(search);
    QCOMPARE(!table.isRowHidden(1), shown);
    QVERIFY(table.isRowHidden(2));
}

void GridTableTest::narrowDownSeesEditedCells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<QString>("nextSearch");
    QTest::addColumn<RowNumbers>("shown");

    // Row 2 ("banana") is shown for "an"; row 4 ("date") is hidden.
    QTest::newRow("hidden row edited to match the longer text") << 4 << "mango"
                                                                << "ang" << RowNumbers{4};
    // The old text banana contains "ana" and would have stayed. With plum in its place nothing
    // matches.
    QTest::newRow("shown row edited not to match") << 2 << "plum"
                                                   << "ana" << RowNumbers{};
    // Repeating the same search text must not be skipped as no change: mango joins banana.
    QTest::newRow("same text again") << 4 << "mango"
                                     << "an" << RowNumbers{2, 4};
}

// A record saved while a search is in force must be judged by its new text at the next
// keystroke, even when that keystroke only makes the search text longer.
void GridTableTest::narrowDownSeesEditedCells()
{
    QFETCH(int, row);
    QFETCH(QString, newText);
    QFETCH(QString, nextSearch);
    QFETCH(RowNumbers, shown);
    GridTable table(3);
    fill(table, kFruit);
    table.narrowDown(QStringLiteral("an"));
    // The starting point the cases rely on: banana alone is shown, so row 4 is edited while hidden
    // and row 2 while shown.
    QCOMPARE(visibleDataRows(table), RowNumbers{2});
    table.setCell(row, 0, newText);
    table.narrowDown(nextSearch);
    QCOMPARE(visibleDataRows(table), shown);
}

void GridTableTest::narrowDownFollowsRowChanges()
{
    GridTable table(3);
    fill(table, kFruit);
    // The spy has to exist before the search runs, since it records only signals sent after it is
    // made.
    QSignalSpy visibility(&table, &GridTable::rowVisibilityChanged);
    table.narrowDown(QStringLiteral("red"));
    QCOMPARE(visibleDataRows(table), (RowNumbers{1, 3}));
    QVERIFY(visibility.count() >= 1);

    // Rows added during a search are judged at once, without another narrowDown(). Fig, row 6,
    // stays hidden, and Raspberry, row 7, is shown because "Red" matches "red" whatever the case.
    table.appendRow({"Fig", "purple"});
    table.appendRow({"Raspberry", "Red"});
    QCOMPARE(visibleDataRows(table), (RowNumbers{1, 3, 7}));

    table.sortByColumn(0, Qt::DescendingOrder); // Raspberry, Fig, Elderberry, date, Cherry, ...
    QCOMPARE(table.cell(1, 0), QStringLiteral("Raspberry"));
    // Visibility follows the rows to their new places: Raspberry is now 1, Cherry 5 and Apple 7.
    QCOMPARE(visibleDataRows(table), (RowNumbers{1, 5, 7}));

    // Making row 1 current also makes it the selection, so the removal takes Raspberry alone.
    // Cherry and Apple each move up by one, from 5 and 7 to 4 and 6.
    table.setCurrentRow(1);
    table.removeSelectedRows();
    QCOMPARE(visibleDataRows(table), (RowNumbers{4, 6}));
    // Clearing the search shows all six rows left, which also proves that the hidden ones were
    // neither lost nor removed.
    table.narrowDown(QString());
    QCOMPARE(visibleDataRows(table), (RowNumbers{1, 2, 3, 4, 5, 6}));
}

// A search affects the view and not the data: with only Cherry shown, the saved file must still
// hold every row.
void GridTableTest::hiddenRowsAreSaved()
{
    TestEnvironment env;
    GridTable table(3);
    fill(table, kFruit);
    table.narrowDown(QStringLiteral("cherry"));
    QCOMPARE(visibleDataRows(table), RowNumbers{3});
    QString error;
    const QString path = env.drive() + QStringLiteral("/Food.csv");
    QVERIFY2(WriteTableFile(table, path, &error), qPrintable(error));
    // Loading into a second table makes the comparison depend on the file alone.
    GridTable loaded(3);
    QCOMPARE(LoadTable(loaded, path), LoadResult::Loaded);
    QCOMPARE(cellsOf(loaded), kFruit);
}

void GridTableTest::removeSelectedRows_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("search");

    // The row that moves up into the gap becomes current: after Cherry goes, row 3 is date.
    QTest::newRow("one row") << 3 << 3
                             << QStringList{"Name", "Apple", "banana", "date", "Elderberry"} << 3
                             << QString();
    QTest::newRow("range in the middle")
        << 2 << 4 << QStringList{"Name", "Apple", "Elderberry"} << 2 << QString();
    QTest::newRow("range given bottom first")
        << 4 << 2 << QStringList{"Name", "Apple", "Elderberry"} << 2 << QString();
    // No row follows the removed one, so the current row falls back to the new last row, 4.
    QTest::newRow("last row") << 5 << 5 << QStringList{"Name", "Apple", "banana", "Cherry", "date"}
                              << 4 << QString();
    // Rows 1 and 2 go and row 0 stays, and the current row is then the first data row, not the
    // header.
    QTest::newRow("range reaching into the header keeps the header")
        << 0 << 2 << QStringList{"Name", "Cherry", "date", "Elderberry"} << 1 << QString();
    // With only the header left there is no data row to stand on, so the current row is 0.
    QTest::newRow("every data row") << 1 << 5 << QStringList{"Name"} << 0 << QString();
    // Narrowed to "red", Apple and Cherry are shown next to each other: the range between
    // them holds the hidden banana, which stays.
    QTest::newRow("rows hidden by a search stay")
        << 1 << 3 << QStringList{"Name", "banana", "date", "Elderberry"} << 1
        << QStringLiteral("red");
}

void GridTableTest::removeSelectedRows()
{
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(QStringList, remaining);
    QFETCH(int, current);
    QFETCH(QString, search);
    GridTable table(3);
    fill(table, kFruit);
    // The search comes before the selection, so the range is chosen over rows already hidden. An
    // empty text hides none, and the whole range goes.
    table.narrowDown(search);
    table.setSelection(top, bottom);
    table.removeSelectedRows();
    QCOMPARE(firstColumn(table), remaining);
    QCOMPARE(table.currentRow(), current);
    // Whatever was removed, the selection must not begin below the current row or reach past the
    // last row.
    QVERIFY(table.selectionTop() <= table.currentRow());
    QVERIFY(table.selectionBottom() < table.rowCount());
}

void GridTableTest::currentRowIsClamped_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("current"); // before the operation, on the five-row table
    QTest::addColumn<int>("expected");

    QTest::newRow("set beyond the last row") << "set 99" << 1 << 5;
    // The lower bound is 0, so the header row can be made current.
    QTest::newRow("set below the header") << "set -3" << 2 << 0;
    // Three rows are numbered 0 to 2, so a current row of 5 becomes 2.
    QTest::newRow("row count lowered below current") << "rows 3" << 5 << 2;
    QTest::newRow("row count lowered to header only") << "rows 1" << 4 << 0;
    QTest::newRow("row count lowered above current") << "rows 4" << 2 << 2;
    QTest::newRow("current last row removed") << "remove 5" << 5 << 4;
    // Asking to remove the header changes nothing, and the current row stays at 3.
    QTest::newRow("header row cannot be removed") << "remove 0" << 3 << 3;
    QTest::newRow("load of a shorter file") << "load" << 5 << 1;
}

void GridTableTest::currentRowIsClamped()
{
    QFETCH(QString, operation);
    QFETCH(int, current);
    QFETCH(int, expected);
    GridTable table(3);
    fill(table, kFruit);
    table.setCurrentRow(current);
    QCOMPARE(table.currentRow(), current);

    const QStringList words = operation.split(u' ');
    // "load" has no second word. value(1) then gives an empty string and n is 0, where words[1]
    // would read past the end of the list.
    const int n = words.value(1).toInt();
    // An operation that is none of the three words below is taken as a load, so a misspelt word in
    // the data would run the load without notice.
    if (words[0] == QLatin1String("set"))
        table.setCurrentRow(n);
    else if (words[0] == QLatin1String("rows"))
        table.setRowCount(n);
    else if (words[0] == QLatin1String("remove"))
        table.removeRow(n);
    else
        QCOMPARE(DecodeTableInto(table, QStringLiteral("Name,Colour,Note\r\nKiwi,green,\r\n")), LoadResult::Loaded);
    QCOMPARE(table.currentRow(), expected);
    QVERIFY(table.currentRow() < table.rowCount());
    QVERIFY(table.selectionBottom() < table.rowCount());
}

// GridTable needs no widgets, so the test runs without a GUI application. The moc file is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(GridTableTest)
#include "tst_gridtable.moc"
