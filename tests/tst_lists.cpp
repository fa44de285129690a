// The small list files of the data root: line lists, reminder lists and picture lists.
#include "store/Lists.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace duv;
using duv::test::readFile;
using duv::test::TestEnvironment;
using duv::test::writeFile;

// The list functions run here on files in a TestEnvironment that each disk test, or each row of
// one, creates for itself. A `_data` function fills the table, and Qt Test runs the slot with the
// same base name once per row. The writers are checked against raw bytes as well as through the
// readers, so a mistake that a writer and its reader share still shows.
class ListsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splitLines_data();
    void splitLines();
    void lineList();
    void reminderListRoundTrip_data();
    void reminderListRoundTrip();
    void reminderListBytes_data();
    void reminderListBytes();
    void readImageList_data();
    void readImageList();
    void writeImageListCreatesFolder();
};

// The rows fix one rule: a break ends a line and doesn't separate two. So "a\r\nb\r\n" gives two
// lines, empty text gives none, and a lone break gives one blank line.
void ListsTest::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("one line, no break") << "a" << QStringList{"a"};
    QTest::newRow("final break adds no line") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("LF and CR") << "a\nb\rc" << QStringList{"a", "b", "c"};
    // CRLF counts as one break: the first ends "a", the second ends a blank line, and the LF ends
    // another blank line before "b".
    QTest::newRow("blank lines kept") << "a\r\n\r\n\nb\n" << QStringList{"a", "", "", "b"};
    QTest::newRow("only a break") << "\r\n" << QStringList{""};
    QTest::newRow("two final breaks keep one blank line") << "a\r\n\r\n" << QStringList{"a", ""};
    // Text from a damaged UTF-16 file: a regular expression would match no break in it.
    const QString lone(QChar(0xDA00));
    // 0xDA00 is the first half of a surrogate pair without its second half. It has to come through
    // unchanged, and the breaks after it must still be found.
    QTest::newRow("lone surrogate") << "a" + lone + "\r\nb\rc" << QStringList{"a" + lone, "b", "c"};
}

void ListsTest::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(SplitLines(text), lines);
}

void ListsTest::lineList()
{
    TestEnvironment env;
    const QString path = env.dataPath(QStringLiteral("Game_Custom.csv"));
    // The text is filled beforehand to prove that the read clears it: a missing file gives nullopt
    // without an error.
    QString error = QStringLiteral("not cleared");
    QCOMPARE(ReadLineList(path, &error), std::nullopt);
    QVERIFY(error.isEmpty());

    // The data root doesn't exist until here, so the read above met a missing folder too.
    QDir().mkpath(env.dataRoot());
    const QStringList entries{"Steam", "a, \"b\"", "", "Café"};
    QVERIFY(WriteLineList(path, entries));
    // Line lists have no quoting: commas and quotes are stored as they stand, a blank entry is a
    // blank line, and the last entry also ends in CRLF.
    QCOMPARE(readFile(path), QByteArray("Steam\r\na, \"b\"\r\n\r\nCaf\xc3\xa9\r\n"));
    QCOMPARE(ReadLineList(path), std::optional(entries));

    // A lone byte E9 is not valid UTF-8, yet it must read as "é". The mixed breaks and the
    // unfinished last line must not matter either.
    writeFile(path, QByteArray("Steam\nGOG\rCaf\xe9"));
    QCOMPARE(ReadLineList(path), std::optional(QStringList{"Steam", "GOG", "Café"}));
}

// These entries resemble the file's own quoting. An entry that is itself "quoted" must keep its
// quotes, although the file also puts quotes round entries with a comma.
void ListsTest::reminderListRoundTrip_data()
{
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("plain") << QStringList{"Call Ann", "Buy milk"};
    QTest::newRow("commas") << QStringList{"Milk, eggs, bread", ",", "a,"};
    QTest::newRow("quotes without comma") << QStringList{"Say \"hi\"", "\"", "5\" pipe"};
    QTest::newRow("quotes and commas") << QStringList{"\"a\", \"b\"", "x,\"", "\",\""};
    QTest::newRow("quotes at both ends") << QStringList{"\"quoted\"", "\"\"", "\"\"\"\""};
    QTest::newRow("empty entries") << QStringList{"", "a", ""};
    QTest::newRow("single empty entry") << QStringList{""};
    QTest::newRow("nothing") << QStringList{};
}

void ListsTest::reminderListRoundTrip()
{
    QFETCH(QStringList, entries);
    TestEnvironment env;
    QDir().mkpath(env.dataRoot());
    const QString path = env.dataPath(QStringLiteral("AdvListView2.csv"));
    QString error;
    QVERIFY2(WriteReminderList(path, entries, &error), qPrintable(error));
    QCOMPARE(ReadReminderList(path), std::optional(entries));
}

// The comma alone decides about quoting: Say "hi" is written bare, with its quotes not doubled.
void ListsTest::reminderListBytes_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("entry with a comma in quotes, others as they are")
        << QStringList{"Milk, eggs", "Call Ann", "Say \"hi\""}
        << QByteArray("\"Milk, eggs\"\r\nCall Ann\r\nSay \"hi\"\r\n");
    QTest::newRow("no entries: empty file") << QStringList{} << QByteArray();
}

void ListsTest::reminderListBytes()
{
    QFETCH(QStringList, entries);
    QFETCH(QByteArray, bytes);
    TestEnvironment env;
    QDir().mkpath(env.dataRoot());
    const QString path = env.dataPath(QStringLiteral("AdvListView3.csv"));
    // Old content shows whether the file is replaced or appended to. With no entries it must
    // shrink to zero bytes and still read as an empty list, not as nullopt.
    writeFile(path, QByteArray("stale entry\r\n"));
    QVERIFY(WriteReminderList(path, entries));
    QCOMPARE(readFile(path), bytes);
    QCOMPARE(ReadReminderList(path), std::optional(entries));
}

void ListsTest::readImageList_data()
{
    QTest::addColumn<QStringList>("pictures"); // files in the list's folder
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("only entries whose file exists, in list order")
        << QStringList{"b.jpg", "a.jpg"} << QByteArray("b.jpg\r\ngone.jpg\r\na.jpg\r\n")
        << QStringList{"b.jpg", "a.jpg"};
    QTest::newRow("blank lines skipped")
        << QStringList{"a.jpg"} << QByteArray("\r\na.jpg\r\n\r\n") << QStringList{"a.jpg"};
    // The result keeps the spelling of the list, not that of the disk: "Front.JPG" finds front.jpg
    // and is returned as "Front.JPG".
    QTest::newRow("names from a file system that ignores case")
        << QStringList{"front.jpg", "Rear.JPG"} << QByteArray("Front.JPG\r\nrear.jpg\r\n")
        << QStringList{"Front.JPG", "rear.jpg"};
    QTest::newRow("sub-folder written with a backslash")
        << QStringList{"Old/x.jpg"} << QByteArray("Old\\x.jpg\r\n") << QStringList{"Old\\x.jpg"};
    QTest::newRow("LF lines") << QStringList{"a.jpg", "b.jpg"} << QByteArray("a.jpg\nb.jpg")
                              << QStringList{"a.jpg", "b.jpg"};
    QTest::newRow("nothing exists") << QStringList{} << QByteArray("a.jpg\r\n") << QStringList{};
}

void ListsTest::readImageList()
{
    QFETCH(QStringList, pictures);
    QFETCH(QByteArray, list);
    QFETCH(QStringList, entries);
    TestEnvironment env;
    // The content is no real picture, because the reader goes by the existence of the file.
    for (const QString& p : pictures)
        env.writeDataFile(QStringLiteral("Car/") + p, QByteArray("jpeg"));
    env.writeDataFile(QStringLiteral("Car/imagelist.txt"), list);
    const QString listPath = env.dataPath(QStringLiteral("Car/imagelist.txt"));
    QCOMPARE(ReadImageList(listPath), entries);
    // Entries keep their listed spelling, so ImageListEntryPath must map case and backslashes to
    // the real file, such as "Old\x.jpg" to Old/x.jpg.
    for (const QString& e : entries)
        QVERIFY2(QFileInfo(ImageListEntryPath(listPath, e)).isFile(), qPrintable(e));
}

void ListsTest::writeImageListCreatesFolder()
{
    TestEnvironment env;
    const QString listPath = env.dataPath(QStringLiteral("Doc_Images/imagelist.txt"));
    // Even the data root is missing, so the writer has to create two levels of folders.
    QVERIFY(!QFileInfo::exists(env.dataRoot()));
    QString error;
    QVERIFY2(WriteImageList(listPath, {"scan 1.jpg", "bill.bmp"}, &error), qPrintable(error));
    // Neither picture exists yet: the writer stores names that the reader would leave out.
    QCOMPARE(readFile(listPath), QByteArray("scan 1.jpg\r\nbill.bmp\r\n"));
    QCOMPARE(ImageListEntryPath(listPath, QStringLiteral("bill.bmp")),
             env.dataPath(QStringLiteral("Doc_Images/bill.bmp")));

    env.writeDataFile(QStringLiteral("Doc_Images/bill.bmp"), QByteArray("BM"));
    QCOMPARE(ReadImageList(listPath), QStringList{"bill.bmp"});
    // A missing picture list reads as an empty list, where ReadLineList gives nullopt.
    QCOMPARE(ReadImageList(env.dataPath(QStringLiteral("Music/imagelist.txt"))), QStringList{});
}

QTEST_GUILESS_MAIN(ListsTest)
#include "tst_lists.moc"
