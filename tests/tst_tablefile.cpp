// The comma-separated table files: how cells are written, how files of every shape are read
// back, the delimiter guess, the shared append, and what a failed save leaves behind.
#include "platform/TextFile.h"
#include "store/GridTable.h"
#include "store/TableFile.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TableCells.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <unistd.h>

using namespace duv;
using duv::test::cellsOf;
using duv::test::readFile;
using duv::test::ScriptedDialogs;
using duv::test::TestEnvironment;
using duv::test::writeFile;

using Rows = QList<QStringList>;

namespace {

// Character 11 stands in for a line break inside a saved cell, so a cell with several lines stays
// on one physical line of the file. It is used only where the cell holds no double quote; cells
// with quotes keep a real LF instead, as the encodeCell rows show.
const QChar kLineTab(11);

// Header rows of the catalogues, as their pages write them, with the fixed columns.
struct Catalogue
{
    // Becomes the row name in savedTablesLoadBack, so a failure there names the catalogue it came
    // from.
    const char* name;
    QStringList header;
    // Count of leading columns that a shared append leaves alone: with 1, appended texts start in
    // column 1, and text in column 0 does not make a row count as used.
    int fixedColumns;
};

// These headers are awkward on purpose: they hold '#', '/', a lone hyphen and spaces, which the
// delimiter guess has to survive. Each list is one table's header row, and its length sets the
// column count of the random tables in savedTablesLoadBack.
QList<Catalogue> catalogues()
{
    // split keeps empty parts. The books list ends in '|' and so gets a twelfth column with an
    // empty header, while the empty attachments list becomes one column with an empty header, not
    // a table without columns.
    const auto words = [](const char* list) { return QString::fromUtf8(list).split(u'|'); };
    return {
        {"books",
         words("#|Book Title:|Author:|Subject:|Publisher:|Binding:|Released Date:|"
               "Pages:|Cost:|Synopsis:|Book Cover:|"),
         1},
        {"movies",
         words("#|Movie Title|Year|Released|Genre|Director|Actors|Rating|Runtime|Plot|"
               "Poster|IMDb|Writer|MP4 Path|Country|Language|Awards|YouTube"),
         1},
        {"inventory",
         words("Item Name:|Model #: :|Serial No:|Category:|Location:|Owner:|"
               "Purchase Method:|Purchase Date:|Purchased From|Condition:|"
               "Quantity:|Replacement Cost:|Insured:|Original Cost:|Personal Use:|"
               "Weight:|Warranty:|Image|Notes"),
         0},
        {"contact list",
         words("First Name|Last Name|Company|Address|City|State|Zip|Country|"
               "Work|Work Fax|Mobile|Home|Email|Position|Notes|Web"),
         0},
        {"contacts",
         words("Full Name|Company|City/State|Address|Country|Zip|Email|Work|Mobile|"
               "Work Fax|Home|Web|Notes|Picture"),
         0},
        {"expenses",
         words("Payee:|Category:|Due Date:|Date Paid:|Account #:|Paid By:|Ammount:|"
               "Notes:"),
         0},
        {"sports league", words("#|Card Name: - 1|Year:|Set:|Card #:|Team:|Condition:|Value:"), 1},
        {"diary", words("#|Name|Text|Picture"), 1},
        {"passwords", words("Title|User|Password|Web|Notes|Date"), 0},
        {"attachments", words(""), 0},
    };
}

// Adds the outer quotes only and does not double quotes inside the text, so it suits expected
// values that hold none.
QString enclosed(const QString& text)
{
    return QStringLiteral("\"") + text + QStringLiteral("\"");
}

// Byte literals that may hold NUL.
template <size_t N> QByteArray raw(const char (&bytes)[N])
{
    // The array length counts the terminating NUL, so N - 1 drops just that one. Building from a
    // plain pointer would stop at the first NUL in the data and lose the rest.
    return QByteArray(bytes, qsizetype(N - 1));
}

// A table holding exactly these rows; the column count is the widest row.
void fill(GridTable& table, const Rows& rows)
{
    // Starting from the table's own count means a fill can widen a table but not narrow it:
    // two-cell rows put into a three-column table leave it at three columns.
    int columns = table.columnCount();
    for (const QStringList& r : rows)
        columns = std::max(columns, int(r.size()));
    // Both sizes are set before any cell is written, so each setRow below addresses an existing
    // row in a table already wide enough for it.
    table.setColumnCount(columns);
    table.setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        table.setRow(r, rows[r]);
}

// A cell as a load gives it back: every line break, and the format's own character 11 for
// one, comes back as CR LF.
QString afterRoundTrip(QString cell)
{
    // The pair has to be folded first. Were lone CRs replaced first, one CR LF would turn into two
    // breaks. With this order "a\r\r\nb" becomes "a\r\nb", then "a\n\nb", and ends as two CR LF
    // breaks, one for the lone CR and one for the pair.
    cell.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    cell.replace(u'\r', u'\n');
    cell.replace(kLineTab, u'\n');
    // Expanding comes last, when LF is the only break left; any earlier and the CRs it adds would
    // themselves be replaced.
    cell.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return cell;
}

QStringList folderEntries(const QString& folder)
{
    // Hidden entries are included so that a temporary file with a leading dot would show up too,
    // and sorting by name lets two listings be compared directly.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

// Qt Test runs the slots in the order declared here. Before a test it calls the slot with the same
// name plus _data, if there is one, and then runs the test once for each row that slot added. A
// new case is therefore usually just a new row, while a new test needs its slot declared here or
// it will not run.
class TableFileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encodeCell_data();
    void encodeCell();
    void savedBytes_data();
    void savedBytes();
    void roundTrip_data();
    void roundTrip();
    void lineBreaksComeBackAsCrLf_data();
    void lineBreaksComeBackAsCrLf();
    void load_data();
    void load();
    void shortRecordKeepsPreviousText_data();
    void shortRecordKeepsPreviousText();
    void headerOnlyTable();
    void nothingToLoadLeavesTableUnchanged_data();
    void nothingToLoadLeavesTableUnchanged();
    void binaryFileLoadsWithoutHarm();
    void detectDelimiter_data();
    void detectDelimiter();
    void appendGridRow_data();
    void appendGridRow();
    void saveReplacesFileLeavingNoTemporaries();
    void saveIntoUnwritablePlace_data();
    void saveIntoUnwritablePlace();
    void windowsRowsKeepTheirCells_data();
    void windowsRowsKeepTheirCells();
    void savedTablesLoadBack_data();
    void savedTablesLoadBack();
    void fileEncodingIsKept_data();
    void fileEncodingIsKept();
    void rowsHoldOnlyTheirOwnCells();
    void tableTooLargeForMemoryIsRefused();
    void recordsAcrossReadingSlices_data();
    void recordsAcrossReadingSlices();
};

void TableFileTest::encodeCell_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");

    // Despite its name this is character 11, not the horizontal tab.
    const QString tab(kLineTab);
    QTest::newRow("plain") << "Dune"
                           << "Dune";
    QTest::newRow("apostrophe and inner blanks stay plain") << "it's 5 o'clock "
                                                            << "it's 5 o'clock ";
    // A reader drops the leading blanks of a cell that is not enclosed.
    QTest::newRow("leading blanks are enclosed") << " it's "
                                                 << "\" it's \"";
    // Each break becomes a single LF in a cell that holds quotes: the lone CR gives one, the CR LF
    // after it gives another. The text's own quote is doubled, which together with the opening one
    // makes three in a row.
    QTest::newRow("quote and lone CR before CR LF") << "\"\r\r\n"
                                                    << "\"\"\"\n\n\"";
    // An empty cell is written as two quotes, not as nothing. On loading, a quoted empty cell
    // clears the text the table held, while a record that merely ends at the delimiter leaves that
    // text in place; see shortRecordKeepsPreviousText.
    QTest::newRow("empty") << ""
                           << "\"\"";
    QTest::newRow("comma") << "a,b"
                           << "\"a,b\"";
    QTest::newRow("quotes") << "say \"hi\""
                            << "\"say \"\"hi\"\"\"";
    // Four quotes in all: one opens the cell, two stand for the single quote of the text, and one
    // closes it.
    QTest::newRow("lone quote") << "\""
                                << "\"\"\"\"";
    QTest::newRow("quotes and comma") << "\"a\", b"
                                      << "\"\"\"a\"\", b\"";
    QTest::newRow("two lines") << "one\r\ntwo" << enclosed("one" + tab + "two");
    QTest::newRow("three lines") << "a\r\nb\r\nc" << enclosed("a" + tab + "b" + tab + "c");
    QTest::newRow("comma and two lines") << "a,b\r\nc" << enclosed("a,b" + tab + "c");
    // A trailing break or a bare LF or CR written raw would cut the record in two.
    QTest::newRow("trailing line break") << "end\r\n" << enclosed("end" + tab);
    QTest::newRow("lone LF") << "a\nb" << enclosed("a" + tab + "b");
    QTest::newRow("lone CR") << "a\rb" << enclosed("a" + tab + "b");
    // Already enclosed for its quotes: the break stays a break, as a single LF.
    QTest::newRow("quotes and two lines") << "\"x\"\r\ny"
                                          << "\"\"\"x\"\"\ny\"";
}

void TableFileTest::encodeCell()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(EncodeTableCell(text), encoded);
}

void TableFileTest::savedBytes_data()
{
    // The expected bytes do not depend on this number; it is varied to show that a fixed column is
    // saved in its place like the others.
    QTest::addColumn<int>("fixedColumns");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QByteArray>("bytes");

    // The comma is the only reason the third cell is enclosed; the plain digit stays bare, and the
    // empty cell still gets its pair of quotes.
    QTest::newRow("three cells: digit, nothing, comma text")
        << 0 << Rows{{"1", "", "a,b"}} << QByteArray("1,\"\",\"a,b\"\r\n");
    QTest::newRow("header and data rows")
        << 0 << Rows{{"Title", "Year"}, {"Dune", "1965"}, {"", ""}}
        << QByteArray("Title,Year\r\nDune,1965\r\n\"\",\"\"\r\n");
    QTest::newRow("fixed column written like any other")
        << 1 << Rows{{"#", "Name"}, {"1", "Ann"}} << QByteArray("#,Name\r\n1,Ann\r\n");
    QTest::newRow("UTF-8 without byte-order mark")
        << 0 << Rows{{"Café", "5 €"}} << QByteArray("Caf\xc3\xa9,5 \xe2\x82\xac\r\n");
    // The two lines share one physical line, with byte 0x0b between them, so the file has two line
    // ends for two rows.
    QTest::newRow("two-line cell on one physical line")
        << 0 << Rows{{"A", "B"}, {"x", "l1\r\nl2"}} << QByteArray("A,B\r\nx,\"l1\x0bl2\"\r\n");
}

void TableFileTest::savedBytes()
{
    QFETCH(int, fixedColumns);
    QFETCH(Rows, rows);
    QFETCH(QByteArray, bytes);
    TestEnvironment env;
    GridTable table(int(rows.first().size()), fixedColumns);
    fill(table, rows);
    table.setColumnWidth(table.columnCount() - 1, 0); // hidden columns are saved too
    const QString path = env.dataPath(QStringLiteral("t.csv"));
    QDir().mkpath(env.dataRoot());
    // Set up before the save so that any dialog the save opens is recorded; a successful save must
    // leave the record empty.
    ScriptedDialogs dialogs;
    QVERIFY(SaveTable(table, path));
    QCOMPARE(readFile(path), bytes);
    QVERIFY(dialogs.shown.isEmpty());
}

// Every break in these texts is already CR LF, which is the form a load gives back, so roundTrip
// can compare with the original text. Other breaks change on the way and are covered by
// lineBreaksComeBackAsCrLf.
void TableFileTest::roundTrip_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("comma") << "Smith, John";
    QTest::newRow("quotes") << "The \"Best\" Of";
    QTest::newRow("quotes and comma") << "\"a\", \"b\"";
    QTest::newRow("lone quote") << "\"";
    // Two quotes as text must not be confused with an empty cell. The text is written as six
    // quotes, the outer pair around two doubled ones, while an empty cell is written as just two.
    QTest::newRow("two quotes") << "\"\"";
    QTest::newRow("starts with quote") << "\"open";
    QTest::newRow("ends with quote") << "12\"";
    QTest::newRow("quote before comma") << "x\",y";
    // A comma between quotes looks like the end of one enclosed cell and the start of the next;
    // only the doubling of the quotes keeps it one cell.
    QTest::newRow("quoted comma") << "\",\"";
    QTest::newRow("two lines") << "line one\r\nline two";
    QTest::newRow("blank line between") << "a\r\n\r\nb";
    QTest::newRow("trailing line break") << "last\r\n";
    QTest::newRow("only a line break") << "\r\n";
    QTest::newRow("quotes and lines") << "\"x\"\r\n\"y\"";
    QTest::newRow("quote, comma and lines") << "a,\"b\"\r\nc";
    // None of these characters makes the save enclose a cell, so they stand bare in the file and
    // the delimiter guess must still settle on the comma.
    QTest::newRow("other delimiters") << "a;b;c|d#e";
    QTest::newRow("apostrophes") << "it's rock 'n' roll";
    QTest::newRow("non-Latin text") << "Ærøskøbing — 東京";
    QTest::newRow("empty") << "";
}

// The awkward cell goes into several positions, first and last column included, since the
// first and last cells of a record are read by different rules.
void TableFileTest::roundTrip()
{
    QFETCH(QString, text);
    TestEnvironment env;
    GridTable table(3);
    const Rows rows{
        {"Name", "Note", "Path"}, {text, "mid", text}, {"x", text, "don't"}, {text, text, text}};
    fill(table, rows);
    const QString path = env.dataPath(QStringLiteral("Book.csv"));
    QDir().mkpath(env.dataRoot());
    QVERIFY(SaveTable(table, path));

    // A fresh table, because a load can leave old text in cells the file does not reach; reusing
    // the saved table could hide a cell that was lost.
    GridTable loaded(3);
    QCOMPARE(LoadTable(loaded, path), LoadResult::Loaded);
    QCOMPARE(cellsOf(loaded), rows);
    // A cell split at one of its own commas would widen the table, so the count is checked as well
    // as the texts.
    QCOMPARE(loaded.columnCount(), 3);
}

// The first three rows travel as character 11 and the quoted ones as an LF inside the quotes. Both
// routes must end in CR LF.
void TableFileTest::lineBreaksComeBackAsCrLf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("loaded");

    QTest::newRow("LF") << "a\nb"
                        << "a\r\nb";
    QTest::newRow("CR") << "a\rb"
                        << "a\r\nb";
    QTest::newRow("trailing LF") << "a\n"
                                 << "a\r\n";
    QTest::newRow("LF in quoted text") << "\"a\"\nb"
                                       << "\"a\"\r\nb";
    QTest::newRow("CR in quoted text") << "\"a\"\rb"
                                       << "\"a\"\r\nb";
}

void TableFileTest::lineBreaksComeBackAsCrLf()
{
    QFETCH(QString, text);
    QFETCH(QString, loaded);
    GridTable table(2);
    fill(table, Rows{{"A", "B"}, {text, "next"}, {"row", "two"}});
    GridTable back(2);
    // The table was never loaded from a file, so its bytes are UTF-8 and can be decoded as such
    // here without a guess at the encoding.
    QCOMPARE(DecodeTableInto(back, QString::fromUtf8(EncodeTable(table))), LoadResult::Loaded);
    // The neighbouring cell and the row after it are compared too: a break taken for the end of a
    // record would push both out of place.
    QCOMPARE(cellsOf(back), (Rows{{"A", "B"}, {loaded, "next"}, {"row", "two"}}));
}

void TableFileTest::load_data()
{
    // The column count the table is built with. It is a lower bound for the count after a load,
    // which is why the expected count is a separate column of the data.
    QTest::addColumn<int>("designColumns");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("columns");

    QTest::newRow("CR LF lines, final CR LF adds no row")
        << 2 << QByteArray("A,B\r\n1,2\r\n") << Rows{{"A", "B"}, {"1", "2"}} << 2;
    QTest::newRow("no final line break")
        << 2 << QByteArray("A,B\r\n1,2") << Rows{{"A", "B"}, {"1", "2"}} << 2;
    QTest::newRow("LF lines") << 2 << QByteArray("A,B\n1,2\n") << Rows{{"A", "B"}, {"1", "2"}} << 2;
    QTest::newRow("CR lines") << 2 << QByteArray("A,B\r1,2\r") << Rows{{"A", "B"}, {"1", "2"}} << 2;
    QTest::newRow("mixed line ends") << 2 << QByteArray("A,B\r1,2\n3,4\r\n5,6")
                                     << Rows{{"A", "B"}, {"1", "2"}, {"3", "4"}, {"5", "6"}} << 2;
    QTest::newRow("blank inner line is an empty row")
        << 2 << QByteArray("A,B\r\n\r\n1,2\r\n") << Rows{{"A", "B"}, {"", ""}, {"1", "2"}} << 2;
    QTest::newRow("semicolon file") << 2 << QByteArray("Title;Year\r\nDune, the novel;1965\r\n")
                                    << Rows{{"Title", "Year"}, {"Dune, the novel", "1965"}} << 2;
    QTest::newRow("single-column lines")
        << 1 << QByteArray("Name\r\nAnn\r\nBob\r\n") << Rows{{"Name"}, {"Ann"}, {"Bob"}} << 1;
    // With one column there is nothing to split, so the comma, the semicolon and the hyphen, which
    // can win the delimiter guess elsewhere, all stay part of the path.
    QTest::newRow("one-column table keeps paths whole")
        << 1 << QByteArray("Image File:\r\nC:\\Pics\\shaq-front.jpg\r\n\"a,b; c.jpg\"\r\n")
        << Rows{{"Image File:"}, {"C:\\Pics\\shaq-front.jpg"}, {"a,b; c.jpg"}} << 1;
    // A line with an odd number of quotes is unfinished and the next line is joined to it. Here
    // the first line holds one quote, and the second brings the count to two, which completes the
    // record.
    QTest::newRow("record joined across two lines")
        << 2 << QByteArray("A,B\r\n\"one\r\ntwo\",x\r\n") << Rows{{"A", "B"}, {"one\r\ntwo", "x"}}
        << 2;
    // The joined lines are put together with CR LF although the file uses LF, and the blank line
    // between them counts: "one", nothing and "two" give two breaks in a row.
    QTest::newRow("record joined across LF lines")
        << 2 << QByteArray("A,B\n\"one\n\ntwo\",x\n") << Rows{{"A", "B"}, {"one\r\n\r\ntwo", "x"}}
        << 2;
    QTest::newRow("joined record followed by more records")
        << 2 << QByteArray("A,B\r\nx,\"a\r\nb\"\r\n3,4\r\n")
        << Rows{{"A", "B"}, {"x", "a\r\nb"}, {"3", "4"}} << 2;
    QTest::newRow("character 11 becomes CR LF")
        << 2 << QByteArray("A,B\r\n\"l1\x0bl2\",x\r\n") << Rows{{"A", "B"}, {"l1\r\nl2", "x"}} << 2;
    QTest::newRow("doubled quotes in first and last cell")
        << 2 << QByteArray("A,B\r\n\"a\"\"b\",\"say \"\"hi\"\"\"\r\n")
        << Rows{{"A", "B"}, {"a\"b", "say \"hi\""}} << 2;
    // Inside an enclosed cell a run of quotes of even length is text and the first run of odd
    // length closes it. After 'a' come two quotes, which give one quote of text; the single quote
    // after 'b' ends the cell, so the comma before it belongs to the text.
    QTest::newRow("closing quote is the first odd run")
        << 2 << QByteArray("A,B\r\n\"a\"\",b\",c\r\n") << Rows{{"A", "B"}, {"a\",b", "c"}} << 2;
    QTest::newRow("text after closing quote is dropped")
        << 2 << QByteArray("A,B\r\n\"ab\"cd,e\r\n") << Rows{{"A", "B"}, {"ab", "e"}} << 2;
    // The line holds two quotes, so it is balanced and nothing is joined to it. The first cell
    // does not start with a quote and keeps the one inside it as text. The second opens with a
    // quote that finds no partner, so it loads as empty, and the record goes on with 'd' after the
    // next comma.
    QTest::newRow("quoted cell without closing quote is empty")
        << 3 << QByteArray("A,B,C\r\na\"b,\"c,d\r\n") << Rows{{"A", "B", "C"}, {"a\"b", "", "d"}}
        << 3;
    // Blanks before an opening quote are dropped as well, so the second cell is still read as an
    // enclosed one.
    QTest::newRow("leading blanks dropped") << 3 << QByteArray("A,B,C\r\n  x,  \"y\", z\r\n")
                                            << Rows{{"A", "B", "C"}, {"x", "y", "z"}} << 3;
    // Unbalanced to the end of the file: the open cell keeps everything that follows.
    QTest::newRow("unbalanced quote at end of file, last cell")
        << 2 << QByteArray("A,B\r\n1,\"open\r\nmore") << Rows{{"A", "B"}, {"1", "open\r\nmore"}}
        << 2;
    // The lone quote takes in the comma and the second line alike, so the whole rest of the file
    // is one cell and the other two columns stay empty. The file's last CR LF ends the record and
    // is not part of the cell.
    QTest::newRow("unbalanced quote at end of file, with delimiters")
        << 3 << QByteArray("A,B,C\r\n\"x,y\r\nz,w\r\n")
        << Rows{{"A", "B", "C"}, {"x,y\r\nz,w", "", ""}} << 3;
    // Three quotes make the line unbalanced. The doubled pair still counts as one quote of text,
    // so the open cell reads a"b,c with its comma kept.
    QTest::newRow("unbalanced doubled quotes at end of file")
        << 2 << QByteArray("A,B\r\nq,\"a\"\"b,c") << Rows{{"A", "B"}, {"q", "a\"b,c"}} << 2;
    QTest::newRow("NUL bytes are ordinary characters")
        << 2 << raw("A,B\r\nx\0y,2\r\n3,\0\r\n")
        << Rows{{"A", "B"}, {QString("x") + QChar(0) + "y", "2"}, {"3", QString(QChar(0))}} << 2;
    // The last 'e' is written as \x65 because a hex escape in C++ takes in all hex digits that
    // follow; a plain 'e' after \xe9 would become part of the escape. Byte 0x80 is the euro sign
    // in Windows-1252.
    QTest::newRow("Windows-1252 accents")
        << 2 << QByteArray("Caf\xe9,Price\r\nCr\xe8me br\xfbl\xe9\x65,5 \x80\r\n")
        << Rows{{"Café", "Price"}, {"Crème brûlée", "5 €"}} << 2;
    QTest::newRow("UTF-8 accents")
        << 2 << QByteArray("Caf\xc3\xa9,Price\r\n\xc3\x86,5 \xe2\x82\xac\r\n")
        << Rows{{"Café", "Price"}, {"Æ", "5 €"}} << 2;
    // One invalid sequence anywhere makes the whole file Windows-1252.
    QTest::newRow("invalid UTF-8: cut short at the end")
        << 2 << QByteArray("Caf\xc3\xa9,B\r\nx,caf\xc3") << Rows{{"CafÃ©", "B"}, {"x", "cafÃ"}}
        << 2;
    // C0 AF would be '/' spelled in two bytes where one is enough, which UTF-8 forbids. Each byte
    // is then read by itself: C0 as À and AF as the macron.
    QTest::newRow("invalid UTF-8: overlong form")
        << 2 << QByteArray("A,B\r\n\xc0\xaf,2\r\n") << Rows{{"A", "B"}, {"À¯", "2"}} << 2;
    // ED A0 80 would decode to U+D800, half of a surrogate pair, which UTF-8 may not carry. As
    // Windows-1252 the three bytes are í, a no-break space and the euro sign.
    QTest::newRow("invalid UTF-8: encoded surrogate")
        << 2 << QByteArray("A,B\r\n\xed\xa0\x80,2\r\n")
        << Rows{{"A", "B"}, {QString::fromUtf8("í\u00a0€"), "2"}} << 2;
    // F4 90 80 80 would be U+110000, one past the last code point. Windows-1252 gives byte 0x90 no
    // character, and the expected result is the code point of the same number, U+0090.
    QTest::newRow("invalid UTF-8: beyond U+10FFFF")
        << 2 << QByteArray("A,B\r\n\xf4\x90\x80\x80,2\r\n")
        << Rows{{"A", "B"}, {QString(u'ô') + QChar(0x90) + u'€' + u'€', "2"}} << 2;
    // The literal is cut after \xbf because the 'A' that follows is a hex digit and would be read
    // as part of the escape.
    QTest::newRow("UTF-8 byte-order mark skipped") << 2
                                                   << QByteArray("\xef\xbb\xbf"
                                                                 "A,B\r\n1,2\r\n")
                                                   << Rows{{"A", "B"}, {"1", "2"}} << 2;
    QTest::newRow("byte-order mark inside the file is text")
        << 2 << QByteArray("A,B\r\n\xef\xbb\xbfx,2\r\n")
        << Rows{{"A", "B"}, {QString(QChar(0xFEFF)) + u'x', "2"}} << 2;
    QTest::newRow("more cells than designed widen the table")
        << 2 << QByteArray("A,B,C\r\n1,2,3\r\n") << Rows{{"A", "B", "C"}, {"1", "2", "3"}} << 3;
    QTest::newRow("fewer cells than designed keep the designed count")
        << 4 << QByteArray("A,B\r\n1,2\r\n") << Rows{{"A", "B", "", ""}, {"1", "2", "", ""}} << 4;
    // The second record, with four cells, sets the width for the whole table; the records before
    // and after it show empty text in the columns they do not reach.
    QTest::newRow("widest record sets the count")
        << 2 << QByteArray("A,B\r\n1,2,3,4\r\n5\r\n")
        << Rows{{"A", "B", "", ""}, {"1", "2", "3", "4"}, {"5", "", "", ""}} << 4;
}

void TableFileTest::load()
{
    QFETCH(int, designColumns);
    QFETCH(QByteArray, bytes);
    QFETCH(Rows, rows);
    QFETCH(int, columns);
    TestEnvironment env;
    env.writeDataFile(QStringLiteral("t.csv"), bytes);
    GridTable table(designColumns);
    QCOMPARE(LoadTable(table, env.dataPath(QStringLiteral("t.csv"))), LoadResult::Loaded);
    QCOMPARE(table.columnCount(), columns);
    // Widening must not touch the designed count: a two-column design loaded from a three-column
    // file reports 3 columns and still 2 designed ones.
    QCOMPARE(table.designColumnCount(), designColumns);
    QCOMPARE(cellsOf(table), rows);

    // Text already in memory is read by the same rules.
    GridTable fromText(designColumns);
    // The bytes go through the same choice of encoding as a file's do, so the Windows-1252 rows
    // must match here too.
    QCOMPARE(DecodeTableInto(fromText, DecodeText(bytes)), LoadResult::Loaded);
    QCOMPARE(cellsOf(fromText), rows);
}

// The table is filled before the load, and a record sets only the cells it has. Anything to the
// right of them in a row that already existed keeps its old text.
void TableFileTest::shortRecordKeepsPreviousText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Rows>("rows");

    QTest::newRow("one cell of three")
        << QByteArray("H0,H1,H2\r\nnew\r\n") << Rows{{"H0", "H1", "H2"}, {"new", "b1", "c1"}};
    // A delimiter at the very end does not start another cell. The record has two cells, so the
    // third keeps c1.
    QTest::newRow("record ending with the delimiter")
        << QByteArray("H0,H1,H2\r\n1,2,\r\n") << Rows{{"H0", "H1", "H2"}, {"1", "2", "c1"}};
    QTest::newRow("empty quoted cell replaces text")
        << QByteArray("H0,H1,H2\r\n1,\"\",\"\"\r\n") << Rows{{"H0", "H1", "H2"}, {"1", "", ""}};
    // The record changes only the first header cell, so h1 and h2 stay. The two data rows have no
    // record in the file and are removed.
    QTest::newRow("rows beyond the file are dropped, new rows start empty")
        << QByteArray("H0\r\n") << Rows{{"H0", "h1", "h2"}};
    // The table had a header and two data rows, so the fourth record lands in a new row, where
    // there is no old text to keep: the cells after 7 are empty.
    QTest::newRow("more records than rows")
        << QByteArray("H0,H1,H2\r\n1,2,3\r\n4,5,6\r\n7\r\n")
        << Rows{{"H0", "H1", "H2"}, {"1", "2", "3"}, {"4", "5", "6"}, {"7", "", ""}};
}

void TableFileTest::shortRecordKeepsPreviousText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Rows, rows);
    GridTable table(3);
    fill(table, Rows{{"h0", "h1", "h2"}, {"a1", "b1", "c1"}, {"a2", "b2", "c2"}});
    QCOMPARE(DecodeTableInto(table, QString::fromUtf8(bytes)), LoadResult::Loaded);
    QCOMPARE(cellsOf(table), rows);
}

void TableFileTest::headerOnlyTable()
{
    TestEnvironment env;
    QDir().mkpath(env.dataRoot());
    const QString path = env.dataPath(QStringLiteral("Game.csv"));
    GridTable table(3);
    table.setHeaders({"Title", "Genre", "Notes"});
    // Leaves the header alone. A new table starts with a header and one data row, as the row count
    // of 2 below shows.
    table.setRowCount(1);
    QVERIFY(SaveTable(table, path));
    QCOMPARE(readFile(path), QByteArray("Title,Genre,Notes\r\n"));

    GridTable loaded(3);
    // Different headers beforehand prove that the texts compared below came from the file.
    loaded.setHeaders({"x", "y", "z"});
    QCOMPARE(loaded.rowCount(), 2);
    QCOMPARE(LoadTable(loaded, path), LoadResult::Loaded);
    QCOMPARE(loaded.rowCount(), 1);
    QVERIFY(!loaded.hasDataRow());
    QCOMPARE(cellsOf(loaded), (Rows{{"Title", "Genre", "Notes"}}));
    // Row 0 is the header, so with no data row left the current row must not point past it at the
    // row that was just removed.
    QVERIFY(loaded.currentRow() <= 0);
}

void TableFileTest::nothingToLoadLeavesTableUnchanged_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<LoadResult>("result");

    QTest::newRow("missing file") << "missing" << LoadResult::Missing;
    QTest::newRow("0-byte file") << "empty" << LoadResult::Empty;
    QTest::newRow("folder in the file's place") << "folder" << LoadResult::Unreadable;
}

void TableFileTest::nothingToLoadLeavesTableUnchanged()
{
    QFETCH(QString, kind);
    QFETCH(LoadResult, result);
    TestEnvironment env;
    const QString path = env.dataPath(QStringLiteral("Book.csv"));
    QDir().mkpath(env.dataRoot());
    // The missing case matches neither branch, so nothing is created at the path.
    if (kind == QLatin1String("empty"))
        writeFile(path, QByteArray());
    else if (kind == QLatin1String("folder"))
        QDir().mkpath(path);

    GridTable table(3, 1);
    table.setHeaders({"#", "Title", "Author"});
    // A current row that is not the header makes it visible if a failed load resets the selection.
    table.setCurrentRow(1);
    const Rows before = cellsOf(table);
    QCOMPARE(LoadTable(table, path), result);
    QCOMPARE(cellsOf(table), before);
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.columnCount(), 3);
    QCOMPARE(table.currentRow(), 1);
}

void TableFileTest::binaryFileLoadsWithoutHarm()
{
    QByteArray bytes;
    // 37 is odd, so b * 37 runs through all 256 byte values once in each round, and round * 11
    // only shifts where the run starts. The result is 1024 bytes with every value four times,
    // including NUL, quotes, line ends and invalid UTF-8.
    for (int round = 0; round < 4; ++round)
        for (int b = 0; b < 256; ++b)
            bytes.append(char((b * 37 + round * 11) & 0xff));
    TestEnvironment env;
    env.writeDataFile(QStringLiteral("t.csv"), bytes);
    GridTable table(2);
    QCOMPARE(LoadTable(table, env.dataPath(QStringLiteral("t.csv"))), LoadResult::Loaded);
    QVERIFY(table.rowCount() >= 1);
    QVERIFY(table.columnCount() >= 2);
    // How such bytes split into cells is left open. What must hold is that the table stays
    // rectangular, at least as wide as designed, with at least one row.
    for (const QStringList& r : cellsOf(table))
        QCOMPARE(r.size(), table.columnCount());
}

// The guess looks at the first two records. A candidate found equally often in both, outside
// double quotes, is preferred; failing that, the largest count in either record decides. The order
// of the candidates breaks ties.
void TableFileTest::detectDelimiter_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("delimiter"); // empty: none

    QTest::newRow("first pass: comma") << "a,b,c"
                                       << "d,e,f"
                                       << ",";
    QTest::newRow("first pass: tab") << "a\tb"
                                     << "c\td"
                                     << "\t";
    QTest::newRow("first pass: earlier candidate wins a tie") << "a,b;c"
                                                              << "d,e;f"
                                                              << ",";
    // Both candidates have equal counts in the two records, the semicolon 2 and 2, the comma 1 and
    // 1, so the higher count decides and not the order that settled the tie above.
    QTest::newRow("first pass: higher equal count wins") << "a;b;c,d"
                                                         << "e;f;g,h"
                                                         << ";";
    // Outside the quotes the first record has one semicolon and no comma, the second one semicolon
    // and two commas. Only the semicolon agrees.
    QTest::newRow("first pass: double quotes hide delimiters") << "\"x,y,z\";1"
                                                               << "a,b,c;2"
                                                               << ";";
    // With apostrophes as letters, comma and semicolon both count 1 and 1 and the comma wins the
    // tie. If they enclosed text, the first record would have no comma and the semicolon would
    // win.
    QTest::newRow("first pass: apostrophes are letters") << "'a,b';c"
                                                         << "d,e;f"
                                                         << ",";
    // The quote has no partner, so the comma after it counts: commas 2 and 2, semicolons 1 and 1.
    // If the stretch were hidden, the commas would be 1 and 2 and the semicolon would win.
    QTest::newRow("first pass: unclosed stretch counts its content") << "a,b;\"c,d"
                                                                     << "e,f;g,h"
                                                                     << ",";
    QTest::newRow("second pass: stretches spoil the first") << "it's,a,b"
                                                            << "don't,c's,d"
                                                            << ",";
    QTest::newRow("third pass: unequal counts") << "a,b,c"
                                                << "d,e"
                                                << ",";
    // No candidate is found equally in both records. The semicolon reaches 2 in the first record
    // and the comma only 1 in the second, so the larger count wins.
    QTest::newRow("third pass: largest single count wins") << "a;b;c"
                                                           << "d,e"
                                                           << ";";
    QTest::newRow("third pass: one record only") << "Title,Year"
                                                 << ""
                                                 << ",";
    QTest::newRow("third pass: a lone header row is split at its commas")
        << "\"Notes; more; most\",Year"
        << ""
        << ",";
    // The only semicolon lies inside quotes, so counting outside them finds nothing; the quotes
    // are then ignored.
    QTest::newRow("third pass: plain counts when nothing is outside quotes") << "\"a;b\""
                                                                             << ""
                                                                             << ";";
    QTest::newRow("no candidate at all") << "Title"
                                         << "Dune"
                                         << "";
    QTest::newRow("hyphen is a candidate") << "Title"
                                           << "Jean-Luc"
                                           << "-";
}

void TableFileTest::detectDelimiter()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, delimiter);
    const QChar found = DetectDelimiter(first, second);
    // A null character means no delimiter was found. It is turned into an empty string by hand
    // because a QString built from it would hold one NUL character and not equal the empty text in
    // the data.
    QCOMPARE(found.isNull() ? QString() : QString(found), delimiter);
}

void TableFileTest::appendGridRow_data()
{
    QTest::addColumn<int>("fixedColumns");
    QTest::addColumn<Rows>("before");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<Rows>("after");

    QTest::newRow("empty first row is filled")
        << 0 << Rows{{"A", "B", "C"}, {"", "", ""}} << QStringList{"1", "2", "3"}
        << Rows{{"A", "B", "C"}, {"1", "2", "3"}};
    QTest::newRow("used first row: row added at the end")
        << 0 << Rows{{"A", "B", "C"}, {"x", "", ""}, {"y", "", ""}} << QStringList{"1", "2", "3"}
        << Rows{{"A", "B", "C"}, {"x", "", ""}, {"y", "", ""}, {"1", "2", "3"}};
    QTest::newRow("fewer texts than columns")
        << 0 << Rows{{"A", "B", "C"}, {"", "", ""}} << QStringList{"1"}
        << Rows{{"A", "B", "C"}, {"1", "", ""}};
    // Texts that find no column are dropped; an append does not widen the table.
    QTest::newRow("more texts than columns")
        << 0 << Rows{{"A", "B"}, {"", ""}} << QStringList{"1", "2", "3"}
        << Rows{{"A", "B"}, {"1", "2"}};
    QTest::newRow("header only: row added")
        << 0 << Rows{{"A", "B"}} << QStringList{"1", "2"} << Rows{{"A", "B"}, {"1", "2"}};
    QTest::newRow("fixed column: starts in column 1, column 0 untouched")
        << 1 << Rows{{"#", "B", "C"}, {"7", "", ""}} << QStringList{"1", "2"}
        << Rows{{"#", "B", "C"}, {"7", "1", "2"}};
    QTest::newRow("fixed column: used first row, new row's column 0 stays empty")
        << 1 << Rows{{"#", "B", "C"}, {"1", "x", ""}} << QStringList{"1", "2"}
        << Rows{{"#", "B", "C"}, {"1", "x", ""}, {"", "1", "2"}};
    // The 9 in the fixed column does not make the row used, so it is filled in place even though a
    // used row follows it.
    QTest::newRow("fixed column: text only in the fixed column counts as empty")
        << 1 << Rows{{"#", "B"}, {"9", ""}, {"10", "y"}} << QStringList{"new"}
        << Rows{{"#", "B"}, {"9", "new"}, {"10", "y"}};
}

void TableFileTest::appendGridRow()
{
    QFETCH(int, fixedColumns);
    QFETCH(Rows, before);
    QFETCH(QStringList, texts);
    QFETCH(Rows, after);
    GridTable table(int(before.first().size()), fixedColumns);
    fill(table, before);
    AppendGridRow(table, texts);
    QCOMPARE(cellsOf(table), after);
}

void TableFileTest::saveReplacesFileLeavingNoTemporaries()
{
    TestEnvironment env;
    // The old content is 33 bytes and the new one 22, so writing over it without cutting the file
    // to length would leave a visible tail.
    env.writeDataFile(QStringLiteral("Food.csv"),
                      QByteArray("old,old,old\r\nlonger old content\r\n"));
    GridTable table(2);
    fill(table, Rows{{"Name", "Notes"}, {"Soup", "hot"}});
    QVERIFY(SaveTable(table, env.dataPath(QStringLiteral("Food.csv"))));
    QCOMPARE(env.readDataFile(QStringLiteral("Food.csv")),
             QByteArray("Name,Notes\r\nSoup,hot\r\n"));
    // One entry in the folder means nothing the save created on its way is left behind.
    QCOMPARE(folderEntries(env.dataRoot()), QStringList{"Food.csv"});
}

void TableFileTest::saveIntoUnwritablePlace_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("folder in the file's place") << "folder";
    QTest::newRow("path under a regular file") << "under file";
    QTest::newRow("read-only file") << "read-only";
}

void TableFileTest::saveIntoUnwritablePlace()
{
    QFETCH(QString, kind);
    TestEnvironment env;
    const QByteArray oldBytes("Old,Content\r\nkept,as is\r\n");
    QString path;
    QString guarded; // the existing file whose bytes must survive
    if (kind == QLatin1String("folder")) {
        path = env.dataPath(QStringLiteral("Movie.csv"));
        // The file lies inside Movie.csv, which makes that path a folder with content, one that a
        // save can neither open as a file nor replace.
        guarded = path + QStringLiteral("/inside.txt");
    } else if (kind == QLatin1String("under file")) {
        guarded = env.dataPath(QStringLiteral("Sports"));
        path = guarded + QStringLiteral("/NFL.csv");
    } else {
        // Permission bits do not hold root back, so the save would succeed and the case would
        // prove nothing.
        if (::geteuid() == 0)
            QSKIP("root writes read-only files");
        guarded = path = env.dataPath(QStringLiteral("Movie.csv"));
    }
    writeFile(guarded, oldBytes);
    // On Unix, renaming a new file over a read-only one needs write access to the folder alone. A
    // save that works through a temporary therefore has to refuse by itself, and that is what this
    // row demands.
    if (kind == QLatin1String("read-only"))
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // Taken once the scene is complete, so any difference after the failed save comes from the
    // save.
    const QStringList entriesBefore = folderEntries(env.dataRoot());

    GridTable table(2);
    fill(table, Rows{{"Title", "Year"}, {"Dune", "1965"}, {"Alien", "1979"}});
    table.setCurrentRow(2);
    const Rows rowsBefore = cellsOf(table);

    ScriptedDialogs dialogs;
    QVERIFY(!SaveTable(table, path));
    // One error dialog and no other kind: the user hears of the failure exactly once, and the
    // message must have some text.
    QCOMPARE(dialogs.errors.size(), 1);
    QCOMPARE(dialogs.shown.size(), 1);
    QVERIFY(!dialogs.errors.first().trimmed().isEmpty());
    QCOMPARE(readFile(guarded), oldBytes);
    QCOMPARE(folderEntries(env.dataRoot()), entriesBefore);
    // A failed save must cost nothing: the table keeps its rows and selection, so the user can
    // still save it elsewhere.
    QCOMPARE(cellsOf(table), rowsBefore);
    QCOMPARE(table.currentRow(), 2);

    QString error;
    QVERIFY(!WriteTableFile(table, path, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(dialogs.shown.size(), 1); // the quiet form shows nothing
}

// Generates main with a core application and no GUI. It can stand before the remaining test bodies
// because their slots are already declared in the class.
QTEST_GUILESS_MAIN(TableFileTest)
void TableFileTest::windowsRowsKeepTheirCells_data()
{
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QStringList>("record");

    const auto words = [](const char* list) { return QString::fromUtf8(list).split(u'|'); };
    QTest::newRow("expenses: apostrophes and an account number")
        << words("Payee:|Category:|Due Date:|Date Paid:|Account #:|Paid By:|Ammount:|Notes:")
        << words("Macy's|Women's clothing|Dec, 01, 2026|Dec, 03, 2026|#4471|Visa|120.00|gift");
    // The hyphen occurs once in the header and once in the file name, so its counts agree. The
    // comma's agree too, at 3 and 3, and the higher count keeps the record whole.
    QTest::newRow("sports card: apostrophes and a hyphen")
        << words("#|Card Name: - 1|Notes|Front")
        << words("1|O'Neal|Shaq's rookie card|shaq-front.jpg");
    // If apostrophes enclosed text, the stretch from O'Brien to Macy's would hide the comma
    // between those two cells and upset the count.
    QTest::newRow("contacts: apostrophes before a quoted address")
        << words("Full Name|Company|City/State|Address|Country|Zip|Email")
        << words("Pat O'Brien|Macy's|Boston, MA|12 Main St, Apt 4|USA|02101|pat@example.org");
    QTest::newRow("one unclosed apostrophe before a quoted comma")
        << words("Name|Note|Place") << words("it's|a, b|x-y");
}

void TableFileTest::windowsRowsKeepTheirCells()
{
    QFETCH(QStringList, header);
    QFETCH(QStringList, record);
    // The file as the Windows program wrote it.
    QByteArray bytes;
    // The bytes are put together cell by cell and not with EncodeTable, so the save at the end of
    // the test is compared with something it did not produce itself.
    for (const QStringList& row : {header, record}) {
        QStringList cells;
        for (const QString& cell : row)
            cells << EncodeTableCell(cell);
        bytes += cells.join(u',').toUtf8() + "\r\n";
    }
    TestEnvironment env;
    const QString path = env.dataPath(QStringLiteral("Table.csv"));
    writeFile(path, bytes);

    GridTable table(int(header.size()));
    QCOMPARE(LoadTable(table, path), LoadResult::Loaded);
    QCOMPARE(cellsOf(table), (Rows{header, record}));
    // Untouched, it goes back byte for byte.
    QVERIFY(WriteTableFile(table, path, nullptr));
    QCOMPARE(readFile(path), bytes);
}

void TableFileTest::savedTablesLoadBack_data()
{
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<int>("fixedColumns");
    for (const Catalogue& c : catalogues())
        QTest::newRow(c.name) << c.header << c.fixedColumns;
}

// Any table the program writes loads back as it was, whatever its cells hold.
void TableFileTest::savedTablesLoadBack()
{
    QFETCH(QStringList, header);
    QFETCH(int, fixedColumns);
    // Built once for all data rows. It mixes possible delimiters, both kinds of quote, blanks,
    // each kind of line break, and characters with and without a place in Windows-1252, so that
    // cells often combine several special cases.
    static const QStringList alphabet = [] {
        QStringList a;
        for (const QChar c : QStringLiteral(",;#\t|@*-+&'\" \r\nabXéü€Ω"))
            a << QString(c);
        a << QString(kLineTab) << QStringLiteral("\r\n") << QStringLiteral("Dune");
        return a;
    }();
    // The fixed seed gives the same tables on every run, so a failure can be repeated.
    QRandomGenerator random(20261215);
    const int columns = int(header.size());
    for (int round = 0; round < 1000; ++round) {
        GridTable table(columns, fixedColumns);
        // The upper bound is exclusive: the draw is 1 to 4, which makes 2 to 5 rows with the
        // header.
        table.setRowCount(1 + random.bounded(1, 5));
        table.setHeaders(header);
        Rows expected{header};
        for (int r = 1; r < table.rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < columns; ++c) {
                QString cell;
                // Zero to eight pieces; zero leaves the cell empty, which is a case of its own in
                // the file.
                for (int n = random.bounded(0, 9); n > 0; --n)
                    cell += alphabet[random.bounded(int(alphabet.size()))];
                table.setCell(r, c, cell);
                // Normalized as a whole and not piece by piece, because a CR piece followed by an
                // LF piece becomes one break in the finished cell.
                row << afterRoundTrip(cell);
            }
            expected << row;
        }
        // The file's bytes as a save writes them, read as a load reads them.
        const QByteArray bytes = EncodeTable(table);
        GridTable loaded(columns, fixedColumns);
        QCOMPARE(DecodeTableInto(loaded, DecodeText(bytes)), LoadResult::Loaded);
        // Compared by hand first so that the file's bytes are printed only for a table that fails;
        // the QCOMPARE inside then reports the difference and ends the test.
        if (cellsOf(loaded) != expected) {
            qWarning().noquote() << "file:" << bytes;
            QCOMPARE(cellsOf(loaded), expected);
        }
    }
}

void TableFileTest::fileEncodingIsKept_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QByteArray>("after"); // empty: the same bytes as before

    const QByteArray windows = "Title,Note\r\nCaf\xe9,na\xefve\r\n";
    QTest::newRow("Windows-1252 untouched") << windows << QString() << QByteArray();
    // The euro sign exists in Windows-1252 as byte 0x80, so the file keeps its encoding. The
    // appended row has only one text, so its second cell is written as an empty pair of quotes.
    QTest::newRow("Windows-1252 with a euro sign, which it has")
        << windows << QStringLiteral("5 €") << windows + "5 \x80,\"\"\r\n";
    // One character without a Windows-1252 byte moves the whole file to UTF-8: é and ï, one byte
    // each before, take two bytes each in the result.
    QTest::newRow("Windows-1252 with an omega, which it has not")
        << windows << QStringLiteral("Ω")
        << QByteArray("Title,Note\r\nCaf\xc3\xa9,na\xc3\xafve\r\n\xce\xa9,\"\"\r\n");
    // Some 240,000 bytes of plain ASCII come before the accent, so the encoding cannot be settled
    // from the start of the file alone.
    const QByteArray far = "Title,Note\r\n" + QByteArray("plain,text\r\n").repeated(20000);
    QTest::newRow("Windows-1252 accent far into the file")
        << far + "Caf\xe9,x\r\n" << QStringLiteral("5 €") << far + "Caf\xe9,x\r\n5 \x80,\"\"\r\n";
    // The header line is 12 bytes and the x's fill up to 65535, so the first byte of é is the last
    // of the first 64 KiB and its second byte opens the next. Judged apart, the halves would look
    // like invalid UTF-8.
    QTest::newRow("UTF-8 character across the file's slices")
        << QByteArray("Title,Note\r\n" + QByteArray(65535 - 12, 'x') + "\xc3\xa9,x\r\n")
        << QStringLiteral("€")
        << QByteArray("Title,Note\r\n" + QByteArray(65535 - 12, 'x') +
                      "\xc3\xa9,x\r\n\xe2\x82\xac,\"\"\r\n");
    const QByteArray marked = "\xef\xbb\xbfTitle,Note\r\nCaf\xc3\xa9,x\r\n";
    QTest::newRow("UTF-8 with a mark keeps it")
        << marked << QStringLiteral("Ω") << marked + "\xce\xa9,\"\"\r\n";
    QTest::newRow("UTF-8 stays UTF-8")
        << QByteArray("Title,Note\r\nCaf\xc3\xa9,x\r\n") << QStringLiteral("€")
        << QByteArray("Title,Note\r\nCaf\xc3\xa9,x\r\n\xe2\x82\xac,\"\"\r\n");
}

void TableFileTest::fileEncodingIsKept()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, added);
    QFETCH(QByteArray, after);
    TestEnvironment env;
    const QString path = env.dataPath(QStringLiteral("Table.csv"));
    writeFile(path, before);
    GridTable table(2);
    QCOMPARE(LoadTable(table, path), LoadResult::Loaded);
    // Without a text to add the table is written back untouched, and the bytes must then equal
    // those that were loaded.
    if (!added.isEmpty())
        table.appendRow({added});
    QVERIFY(WriteTableFile(table, path, nullptr));
    QCOMPARE(readFile(path), after.isEmpty() ? before : after);
    GridTable back(2);
    QCOMPARE(LoadTable(back, path), LoadResult::Loaded);
    QCOMPARE(cellsOf(back), cellsOf(table));
}

// One very wide record must not make every other row as wide.
void TableFileTest::rowsHoldOnlyTheirOwnCells()
{
    // 8000 commas make 8000 empty cells, not 8001, since a delimiter at the end of a record starts
    // no further cell.
    QString text = QString(8000, u',') + QStringLiteral("\r\n");
    for (int i = 0; i < 8000; ++i)
        text += QStringLiteral("x\r\n");
    GridTable table(3);
    QCOMPARE(DecodeTableInto(table, text), LoadResult::Loaded);
    QCOMPARE(table.columnCount(), 8000);
    QCOMPARE(table.rowCount(), 8001);
    qsizetype held = 0;
    for (const GridRow& row : table.rows())
        held += row.size();
    // Stored as a full grid, the 8001 rows would hold about 64 million cells. The limit of 32000
    // allows the wide row plus fewer than three cells for each short one.
    QVERIFY2(held < 8000 + 3 * 8000, qPrintable(QString::number(held)));
    QCOMPARE(table.cell(5, 0), QStringLiteral("x"));
    // Reading past the cells a row holds gives empty text, so callers may use any column below
    // columnCount without asking how long the row is.
    QCOMPARE(table.cell(5, 7999), QString());
    // Cells beyond a short row can still be written.
    table.setCell(5, 7999, QStringLiteral("far"));
    // Writing the last column extends this one row to the full width.
    QCOMPARE(table.row(5).size(), 8000);
    QCOMPARE(table.row(5).last(), QStringLiteral("far"));
}

void TableFileTest::tableTooLargeForMemoryIsRefused()
{
    // Lines of one double quote join in pairs into records of a line break each: millions of
    // rows from a few megabytes.
    TestEnvironment env;
    const QString path = env.dataPath(QStringLiteral("Movie.csv"));
    // Twelve megabytes of file, and two million records once the lines are joined in pairs.
    const QByteArray bytes = QByteArray("\"\r\n").repeated(4 * 1000 * 1000);
    writeFile(path, bytes);
    GridTable table(2);
    table.setHeaders({QStringLiteral("Title"), QStringLiteral("Year")});
    const Rows before = cellsOf(table);
    QString error;
    QCOMPARE(LoadTable(table, path, &error), LoadResult::Unreadable);
    QVERIFY2(error.contains(QStringLiteral("memory")), qPrintable(error));
    // The refusal must come before the table is touched; a partly loaded table could later be
    // saved over the full file.
    QCOMPARE(cellsOf(table), before);
    QCOMPARE(readFile(path).size(), bytes.size());
}

void TableFileTest::recordsAcrossReadingSlices_data()
{
    QTest::addColumn<QByteArray>("piece");
    QTest::newRow("quoted line break") << QByteArray("\"1\",\"a\r\nb\",\"c\"\r\n");
    QTest::newRow("CR LF") << QByteArray("x,y,z\r\n");
    QTest::newRow("CR alone") << QByteArray("p,q\rr,s\r");
    QTest::newRow("doubled quotes") << QByteArray("\"say \"\"hi\"\"\",z\r\n");
    QTest::newRow("two- and three-byte characters") << QByteArray("\xC3\xA9,\xE2\x82\xAC\r\n");
    QTest::newRow("Windows-1252 after the first megabyte") << QByteArray("caf\xE9,x\r\n");
    // The open cell runs on through the rest of the file, so its text has to be carried over from
    // one slice to the next.
    QTest::newRow("quote never closed") << QByteArray("\"open,x\r\nmore\r\n");
}

void TableFileTest::recordsAcrossReadingSlices()
{
    // A file is read a megabyte at a time: whatever byte of a record a slice ends on, the
    // table is the one its whole text makes.
    QFETCH(QByteArray, piece);
    TestEnvironment env;
    const QString path = env.dataPath(QStringLiteral("Movie.csv"));
    constexpr qsizetype kSlice = qsizetype(1) << 20;
    QByteArray filler("Title,Year,Genre\r\n");
    // Stops at least 36 bytes short of the slice's end, since a filler line is 29 bytes long. That
    // leaves room for the padding line below even with the largest offset.
    while (filler.size() < kSlice - 64)
        filler += "Some movie title,1999,Drama\r\n";
    // The number of bytes of the piece that still fall into the first slice. Among other places
    // the cut lands between the CR and LF of "x,y,z" at 6, inside the two-byte character at 1,
    // inside the three-byte one at 4, and between two doubled quotes at 6.
    for (qsizetype before : {1, 2, 3, 4, 6, 9}) {
        QByteArray bytes = filler;
        // Pads the text to exactly kSlice - before bytes; the 2 taken off is the CR LF that ends
        // the padding line.
        bytes += QByteArray(kSlice - before - bytes.size() - 2, 'x') + "\r\n";
        // The closing record shows whether reading is still in step after the cut, except after
        // the unclosed quote, where it becomes part of the open cell.
        bytes += piece + "last,1,2\r\n";
        writeFile(path, bytes);
        GridTable loaded(3);
        QCOMPARE(LoadTable(loaded, path), LoadResult::Loaded);
        GridTable whole(3);
        QCOMPARE(DecodeTableInto(whole, DecodeText(bytes)), LoadResult::Loaded);
        // The offset serves as the message, so a failure tells at which byte of the piece the
        // slice ended.
        QVERIFY2(cellsOf(loaded) == cellsOf(whole), qPrintable(QString::number(before)));
    }
}

#include "tst_tablefile.moc"
