/*
 * Checks the conversion between a list of lines and one comma-separated cell, in both directions.
 * Each data table feeds the test function of the same name, row by row. The first pair writes a
 * list, compares the cell and then reads that expected cell back, so its rows hold the exact
 * spelling the writer gives. The second pair only reads, which leaves room for looser spellings
 * that several different cells may share.
 */
#include "store/CommaText.h"
#include "tests/support/TestEnvironment.h"

#include <QTest>

using namespace duv;

class TestCommaText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writesAndReadsBack_data();
    void writesAndReadsBack();
    void readsHandWrittenCells_data();
    void readsHandWrittenCells();
};

void TestCommaText::writesAndReadsBack_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("cell");

    QTest::newRow("plain words") << QStringList{"Eggs", "Milk"} << "Eggs,Milk";
    QTest::newRow("blank and comma")
        << QStringList{"Track 1", "Intro, live"} << "\"Track 1\",\"Intro, live\"";
    QTest::newRow("quotes doubled") << QStringList{"Say \"hi\""} << "\"Say \"\"hi\"\"\"";
    QTest::newRow("comma only") << QStringList{"a,b"} << "\"a,b\"";
    QTest::newRow("tab") << QStringList{"a\tb"} << "\"a\tb\"";
    QTest::newRow("just a blank") << QStringList{" "} << "\" \"";
    QTest::newRow("blank line inside") << QStringList{"Verse", "", "Chorus"} << "Verse,,Chorus";
    QTest::newRow("blank line at end") << QStringList{"Verse", ""} << "Verse,";
    QTest::newRow("blank line first") << QStringList{"", "Verse"} << ",Verse";
    QTest::newRow("two blank lines") << QStringList{"", ""} << ",";
    // A list with one empty line needs the quotes, because an empty cell already stands for a list
    // without lines, as the next row shows.
    QTest::newRow("one empty line") << QStringList{""} << "\"\"";
    QTest::newRow("no lines") << QStringList{} << "";
    QTest::newRow("accents unquoted") << QStringList{"Crème", "brûlée"} << "Crème,brûlée";
}

void TestCommaText::writesAndReadsBack()
{
    test::TestEnvironment env;
    QFETCH(QStringList, lines);
    QFETCH(QString, cell);
    QCOMPARE(ToCommaText(lines), cell);
    QCOMPARE(FromCommaText(cell), lines);
}

void TestCommaText::readsHandWrittenCells_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("unquoted blank splits") << "Track 1" << QStringList{"Track", "1"};
    QTest::newRow("blanks around items") << "  a ,  b  " << QStringList{"a", "b"};
    QTest::newRow("line breaks separate") << "a\r\nb" << QStringList{"a", "b"};
    // The trailing blanks decide this case: "Verse," in the other table reads as two lines, while
    // a comma followed by blanks up to the end adds none.
    QTest::newRow("comma then blanks is no new line") << "a,  " << QStringList{"a"};
    QTest::newRow("text after closing quote") << "\"a\"b" << QStringList{"a", "b"};
    QTest::newRow("unclosed quote takes the rest") << "\"a, b" << QStringList{"a, b"};
    QTest::newRow("quoted empty then comma") << "\"\",x" << QStringList{"", "x"};
    QTest::newRow("only blanks") << "   " << QStringList{};
    QTest::newRow("lone comma") << "," << QStringList{"", ""};
}

void TestCommaText::readsHandWrittenCells()
{
    test::TestEnvironment env;
    QFETCH(QString, cell);
    QFETCH(QStringList, lines);
    QCOMPARE(FromCommaText(cell), lines);
}

QTEST_GUILESS_MAIN(TestCommaText)
#include "tst_commatext.moc"
