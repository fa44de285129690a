// The "Family" page driven through its controls by their names, with the dialogs and the
// desktop scripted; and the birthday dates read back: the coming days, the day's notice and the
// calendar export as the planner's importer reads it.
#include "pim/birthdays/Birthdays.h"
#include "pim/birthdays/BirthdaysPage.h"
#include "pim/planner/PlannerICal.h"
#include "pim/planner/PlannerItems.h"
#include "services/ToolPanelTab.h"
#include "store/GridTable.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"
#include "tests/support/GridInput.h"
#include "tests/support/PageFixture.h"
#include "tests/support/TableCells.h"

#include <QDateEdit>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

// The exact bytes the file must hold once its last record is deleted, CRLF included; it has the
// same captions that fileOf() puts into row 0.
const QByteArray kHeaderLine = "Full Name,Birth Date,Birth Time,Age,Image,Notes\r\n";
// These texts are compared word for word with what the scripted dialogs recorded.
const QString kAdded = QStringLiteral("Birthday Added Successfully.");
const QString kUpdated = QStringLiteral("Birthday Updated.");
const QString kDeleted = QStringLiteral("Birthday Deleted.");
const QString kDeleteQuestion = QStringLiteral("Delete this birthday and image?");

// One record in column order: name, date, time, age, image, notes. Cells left as null strings
// still compare equal to the empty ones read back from a file.
QStringList birthday(const QString& name, const QString& date = {}, const QString& image = {})
{
    return {name, date, QString(), QString(), image, QString()};
}

// Encodes the records below a header row, so record r lands in table row r + 1. An empty list
// gives a file with the header row alone.
QByteArray fileOf(const QList<QStringList>& rows)
{
    GridTable table(6);
    table.setHeaders({"Full Name", "Birth Date", "Birth Time", "Age", "Image", "Notes"});
    table.setRowCount(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r)
        table.setRow(r + 1, rows.at(r));
    return EncodeTable(table);
}

// The same layout in memory, for the functions that take a table without a page or file. Row 0 is
// kept for the header but gets no captions.
std::unique_ptr<GridTable> tableOf(const QList<QStringList>& rows)
{
    auto table = std::make_unique<GridTable>(6);
    table->setRowCount(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r)
        table->setRow(r + 1, rows.at(r));
    return table;
}

QString writeJpeg(const QString& path)
{
    return writeSolidJpeg(path, Qt::blue, QSize(40, 50));
}

} // namespace

// Each test writes its data file first, then calls start(), then works the page through click()
// and clickRow(). The environment, dialogs, shell, host and page come from the fixture. Qt Test
// runs init() and cleanup() around each test function, and again for each data row, so no record
// carries over.
class TestBirthdays : public QObject, private PageFixture<BirthdaysPage>
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void addStoresThePickedDateOrNone_data();
    void addStoresThePickedDateOrNone();
    void replaceWithoutCurrentBirthdayDoesNothing_data();
    void replaceWithoutCurrentBirthdayDoesNothing();
    void replaceWritesTheRowAndSorts();
    void deleteAsksAndTakesThePhoto_data();
    void deleteAsksAndTakesThePhoto();
    void rowClickFillsSummaryPhotosAndLargePanel();
    void upcoming_data();
    void upcoming();
    void todaysNotices();
    void icsExportReadByThePlannersImporter();

private:
    // Call it after the data file is written: the table is loaded here once, before the page is
    // built on it.
    void start();
    void click(const char* name) const;
    void clickRow(int row) const;
    QString tableFile() const { return m_env->dataPath(QStringLiteral("BirthDay.csv")); }
    QList<QStringList> savedRows() const;

    // The page works on this very table, so changes made through the page can be read here, and
    // the table has to outlive the page.
    std::unique_ptr<GridTable> m_table;
};

void TestBirthdays::init()
{
    setUp();
}

void TestBirthdays::cleanup()
{
    // The fixture goes first and the table after it, because the page holds on to the table.
    tearDown();
    m_table.reset();
}

// As the main window prepares the table at start-up, then the page.
void TestBirthdays::start()
{
    m_table = std::make_unique<GridTable>(6);
    LoadTable(*m_table, tableFile());
    // The last two columns, image and notes, get no width; their contents are seen in the photo
    // boxes and the memo instead.
    m_table->setColumnWidths({235, 235, 235, 238, 0, 0});
    m_page = std::make_unique<BirthdaysPage>(*m_table, *m_host);
    showPage({1200, 800});
}

// A button that is not found fails the test, but QVERIFY returns from this helper only, so the
// calling test runs on to its next statement.
void TestBirthdays::click(const char* name) const
{
    auto* button = child<QPushButton>(name);
    QVERIFY(button);
    // The edit panel's buttons are reached through "Menu", as a user does.
    if (!button->isVisible())
        QTest::mouseClick(child<QPushButton>("Button_BirthMenu"), Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Rows count from the header as 0, so 1 is the first record.
void TestBirthdays::clickRow(int row) const
{
    clickGridRow(child<StringGrid>("AdvStringGrid1_Birth1"), row);
}

QList<QStringList> TestBirthdays::savedRows() const
{
    // Read back from the disk, not from m_table, so it shows what was really saved. The header is
    // dropped: index 0 here is table row 1.
    return loadedRows(tableFile(), 6).mid(1);
}

void TestBirthdays::addStoresThePickedDateOrNone_data()
{
    QTest::addColumn<QDate>("picked");
    QTest::addColumn<QString>("stored");
    // An invalid date stands for a picker nobody touched; the stored cell must then be empty.
    QTest::newRow("picker untouched") << QDate() << QString();
    QTest::newRow("picked") << QDate(2000, 5, 1) << QStringLiteral("Monday,May,01,2000");
}

void TestBirthdays::addStoresThePickedDateOrNone()
{
    QFETCH(QDate, picked);
    QFETCH(QString, stored);
    // Added after two others, into a file whose header row is the user's own.
    m_env->writeDataFile(QStringLiteral("BirthDay.csv"), "Name,When,Time,Age,Photo,Notes\r\n"
                                                         "Zed,,,,,\r\n"
                                                         "anna,,,,,\r\n");
    start();
    click("Button_BirthClear");
    child<QLineEdit>("Edit_BirthName")->setText(QStringLiteral("Mia"));
    // A QDateEdit holds some date even when untouched, so the page has to tell a picked date from
    // the one merely displayed. Without that, the first data row would store a birth date nobody
    // entered.
    if (picked.isValid())
        child<QDateEdit>("DateTimePicker5")->setDate(picked);
    click("Button_BirthAdd");

    QCOMPARE(m_dialogs->shown, QStringList{kAdded});
    // The order must be anna, Mia, Zed, which holds only if the sort ignores case: by character
    // code the lower-case "anna" would come last and Mia would be at index 0.
    const QList<QStringList> rows = savedRows();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(1), (QStringList{"Mia", stored, "", "", "", ""}));
    QCOMPARE(rows.at(0).first(), QStringLiteral("anna"));
    QVERIFY(m_env->readDataFile(QStringLiteral("BirthDay.csv"))
                .startsWith("Name,When,Time,Age,Photo,Notes\r\n"));
    QVERIFY(m_host->filesPresent.contains(QStringLiteral("BirthDay.csv")));
    // Adding closes the edit panel, so a later click() on one of its buttons would go through
    // "Menu" again.
    QVERIFY(!child<QWidget>("Panel_BirthEdit")->isVisible());
}

void TestBirthdays::replaceWithoutCurrentBirthdayDoesNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("deleteFirst");
    QTest::newRow("header only") << fileOf({}) << false;
    // Bob is still in the table after Ann is deleted, so a Replace that fell back on a
    // neighbouring row would overwrite him with the typed name.
    QTest::newRow("fields emptied by a delete")
        << fileOf({birthday("Ann"), birthday("Bob")}) << true;
}

void TestBirthdays::replaceWithoutCurrentBirthdayDoesNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, deleteFirst);
    m_env->writeDataFile(QStringLiteral("BirthDay.csv"), file);
    start();
    if (deleteFirst) {
        clickRow(1);
        // The answer is queued before the click, since the question is asked and answered while
        // the click is handled.
        m_dialogs->yesNoAnswers.enqueue(true);
        click("Button_BirthDelete");
        // Drops what the delete itself showed; otherwise the check for no dialogs after Replace
        // would fail.
        m_dialogs->shown.clear();
    }
    // Both copies are taken after the optional delete, so that any difference found later comes
    // from Replace alone.
    const QByteArray before = m_env->readDataFile(QStringLiteral("BirthDay.csv"));
    const QList<QStringList> rows = cellsOf(*m_table);
    // A name in the field is not enough for Replace to act; there must be a current record too.
    child<QLineEdit>("Edit_BirthName")->setText(QStringLiteral("Typed"));
    click("Button_BirthReplace");

    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(cellsOf(*m_table), rows);
    QCOMPARE(m_env->readDataFile(QStringLiteral("BirthDay.csv")), before);
}

void TestBirthdays::replaceWritesTheRowAndSorts()
{
    m_env->writeDataFile(QStringLiteral("BirthDay.csv"),
                         fileOf({birthday("Ann", "Monday,May,01,2000"), birthday("Bob")}));
    start();
    clickRow(1);
    child<QLineEdit>("Edit_BirthName")->setText(QStringLiteral("Zoe"));
    child<QPlainTextEdit>("Memo_BirthEditNotes")->setPlainText(QStringLiteral("likes\ncake"));
    click("Button_BirthReplace");

    QCOMPARE(m_dialogs->shown, QStringList{kUpdated});
    // Ann, renamed to Zoe, moves from before Bob to after him. Her date survives although the
    // picker was not touched, and the line break in the notes is stored as CRLF inside one cell.
    QCOMPARE(savedRows(),
             (QList<QStringList>{birthday("Bob"),
                                 {"Zoe", "Monday,May,01,2000", "", "", "", "likes\r\ncake"}}));
    // The record stays the current one where the sort put it.
    QCOMPARE(m_table->currentRow(), 2);
    // The stored CRLF comes back as a plain line feed in the memo.
    QCOMPARE(child<QPlainTextEdit>("Memo_BirthNotes")->toPlainText(),
             QStringLiteral("likes\ncake"));
}

void TestBirthdays::deleteAsksAndTakesThePhoto_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestBirthdays::deleteAsksAndTakesThePhoto()
{
    QFETCH(bool, yes);
    // The photo lies outside the birthday folder; it goes all the same.
    const QString photo = writeJpeg(m_env->drive() + QStringLiteral("/elsewhere/ann.jpg"));
    // Written by hand with the path in quotes, so a comma in it would not split the image cell in
    // two.
    m_env->writeDataFile(QStringLiteral("BirthDay.csv"),
                         kHeaderLine + "Ann,,,,\"" + photo.toUtf8() + "\",\r\n");
    const QByteArray before = m_env->readDataFile(QStringLiteral("BirthDay.csv"));
    start();
    clickRow(1);
    // Checked before the delete, so that finding the panel hidden afterwards means the delete hid
    // it.
    QVERIFY(child<QWidget>("Panel_BirthLarge")->isVisible());
    m_dialogs->yesNoAnswers.enqueue(yes);
    click("Button_BirthDelete");

    QCOMPARE(m_dialogs->questions, QStringList{kDeleteQuestion});
    // The desktop's trash keeps files under this folder, so finding the photo there shows that it
    // was moved and can be restored, not erased.
    const QString trashed =
        qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files/ann.jpg");
    // After "no" the file's bytes, the photo and the table are unchanged; two rows are the header
    // and Ann.
    if (!yes) {
        QCOMPARE(m_env->readDataFile(QStringLiteral("BirthDay.csv")), before);
        QVERIFY(QFile::exists(photo));
        QCOMPARE(m_table->rowCount(), 2);
        return;
    }
    QCOMPARE(m_dialogs->messages, QStringList{kDeleted});
    // The last birthday gone, the file holds its header row alone.
    QCOMPARE(m_env->readDataFile(QStringLiteral("BirthDay.csv")), kHeaderLine);
    QVERIFY(!QFile::exists(photo));
    QVERIFY(QFile::exists(trashed));
    // With no record left, the photo box, the large panel and the name field must not go on
    // showing Ann.
    QVERIFY(child<QLabel>("Image27")->pixmap().isNull());
    QVERIFY(!child<QWidget>("Panel_BirthLarge")->isVisible());
    QVERIFY(child<QLineEdit>("Edit_BirthName")->text().isEmpty());
}

void TestBirthdays::rowClickFillsSummaryPhotosAndLargePanel()
{
    const QString photo = writeJpeg(m_env->dataPath(QStringLiteral("BirthDay/bob.jpg")));
    m_env->writeDataFile(QStringLiteral("BirthDay.csv"),
                         fileOf({{"Ann", "Monday,May,01,2000", "10:30", "25", "", "first"},
                                 {"Bob", "", "", "", photo, "second"}}));
    start();
    // Shown: the padded captions.
    QCOMPARE(child<QLabel>("Label_BirthName")->text(), QStringLiteral("Full Name:      Ann"));
    // The first record is shown without a click. Its captions are filled with spaces to 16
    // characters so the values line up: "Time of Birth:" is 14 and takes two spaces, "Age Now:" is
    // 8 and takes eight.
    QCOMPARE(child<QLabel>("Label_BirthTime")->text(), QStringLiteral("Time of Birth:  10:30"));
    QCOMPARE(child<QLabel>("Label_BirthAge")->text(), QStringLiteral("Age Now:        25"));
    QVERIFY(!child<QWidget>("Panel_BirthLarge")->isVisible());

    clickRow(2);
    // After a row click the captions have a single space instead of the padding, and an empty date
    // leaves the caption standing alone.
    QCOMPARE(child<QLabel>("Label_BirthName")->text(), QStringLiteral("Full Name: Bob"));
    QCOMPARE(child<QLabel>("Label_BirthDate")->text(), QStringLiteral("Birth Date: "));
    QCOMPARE(child<QPlainTextEdit>("Memo_BirthNotes")->toPlainText(), QStringLiteral("second"));
    QVERIFY(!child<QLabel>("Image27")->pixmap().isNull());
    QVERIFY(!child<QLabel>("Image_Birth2")->pixmap().isNull());
    QVERIFY(child<QWidget>("Panel_BirthLarge")->isVisible());
    // A click on the large photo hands the file to the desktop as a local file URL.
    QTest::mouseClick(child<QLabel>("Image_Birth2"), Qt::LeftButton);
    QCOMPARE(m_shell->openedUrls, QList<QUrl>{QUrl::fromLocalFile(photo)});

    // A row without a photo clears both boxes.
    clickRow(1);
    QVERIFY(child<QLabel>("Image27")->pixmap().isNull());
    QVERIFY(child<QLabel>("Image_Birth2")->pixmap().isNull());

    // Leaving the page hides the large photo.
    m_page->hide();
    m_page->show();
    QVERIFY(!child<QWidget>("Panel_BirthLarge")->isVisible());
}

void TestBirthdays::upcoming_data()
{
    // The day is passed in rather than read from the clock, so the expected ages and day counts
    // stay true whenever the test runs.
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QStringList>("listed");

    // Today itself counts, with 0 days to go. January 5 is 11 days to the year's end plus 5, so
    // 16, and the age uses the year of the coming day: 2027 - 1990 = 37. December 19 has just
    // passed and its next turn is far outside the range.
    QTest::newRow("over the year's end, soonest first")
        << QDate(2026, 12, 20)
        << QList<QStringList>{birthday("Jan", "Monday,January,05,1990"),
                              birthday("Dec", "Wednesday,December,19,1990"),
                              birthday("Eve", "Sunday,December,31,2000"),
                              birthday("Now", "Thursday,December,20,1979")}
        << QStringList{"Now: Sunday, December 20 - today, turns 47",
                       "Eve: Thursday, December 31 - in 11 days, turns 26",
                       "Jan: Tuesday, January 5 - in 16 days, turns 37"};
    // 2027 has no 29 February, so the day is kept on the 28th, 8 days after the 20th.
    QTest::newRow("29 February in a common year")
        << QDate(2027, 2, 20) << QList<QStringList>{birthday("Leap", "Tuesday,February,29,2000")}
        << QStringList{"Leap: Sunday, February 28 - in 8 days, turns 27"};
    QTest::newRow("29 February in a leap year")
        << QDate(2028, 2, 20) << QList<QStringList>{birthday("Leap", "Tuesday,February,29,2000")}
        << QStringList{"Leap: Tuesday, February 29 - in 9 days, turns 28"};
    // Both ends of the range count: March 1 plus 30 days is March 31, while April 1 is day 31 and
    // drops out.
    QTest::newRow("thirty days ahead, not thirty-one")
        << QDate(2026, 3, 1)
        << QList<QStringList>{birthday("In", "Tuesday,March,31,2020"),
                              birthday("Out", "Wednesday,April,01,2020")}
        << QStringList{"In: Tuesday, March 31 - in 30 days, turns 6"};
    // Unreadable dates follow the dated entries in table order. February 30 has the right form but
    // is no real day, so it counts as not understood. A child born on the coming day itself turns
    // 0; one born a year later would turn -1 and is left out.
    QTest::newRow("dates not understood listed once, empty and unborn left out")
        << QDate(2026, 6, 1)
        << QList<QStringList>{birthday("Odd", "sometime in May"), birthday("None"),
                              birthday("Soon", "Friday,June,05,2026"),
                              birthday("Unborn", "Saturday,June,05,2027"),
                              birthday("Bad day", "Monday,February,30,2000")}
        << QStringList{"Soon: Friday, June 5 - in 4 days, turns 0", "Odd: date not understood",
                       "Bad day: date not understood"};
}

void TestBirthdays::upcoming()
{
    QFETCH(QDate, today);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QStringList, listed);
    QStringList texts;
    // The temporary table may be gone before the loop body runs, so the entries must carry their
    // own data and not point into it.
    for (const UpcomingBirthday& entry : UpcomingBirthdays(*tableOf(rows), today))
        texts << entry.text();
    QCOMPARE(texts, listed);
}

void TestBirthdays::todaysNotices()
{
    const std::unique_ptr<GridTable> table =
        tableOf({birthday("Ann", "Friday,May,03,1996"), birthday("Bob", "Saturday,May,04,1996"),
                 birthday("Leap", "Tuesday,February,29,2000")});
    // Bob's day is tomorrow, so only Ann is named, with 2027 - 1996 = 31.
    QCOMPARE(TodaysBirthdayNotices(*table, QDate(2027, 5, 3)), QStringList{"Today: Ann turns 31"});
    QCOMPARE(TodaysBirthdayNotices(*table, QDate(2027, 2, 28)),
             QStringList{"Today: Leap turns 27"});
    // 2028 has its own 29 February, so the 28th stays silent and Leap is not announced twice.
    QVERIFY(TodaysBirthdayNotices(*table, QDate(2028, 2, 28)).isEmpty());
}

void TestBirthdays::icsExportReadByThePlannersImporter()
{
    m_env->writeDataFile(
        QStringLiteral("BirthDay.csv"),
        fileOf({birthday("Ann", "Monday,May,01,2000"), birthday("Leap", "Tuesday,February,29,2000"),
                birthday("Odd", "whenever")}));
    start();
    // Given without an extension; the page adds ".ics", as both the message and the file show.
    const QString path = m_env->drive() + QStringLiteral("/family");
    m_dialogs->fileAnswers.enqueue(path);
    click("Button_BirthICal");

    // Two of the three records are counted: "whenever" gives no date to export.
    QCOMPARE(m_dialogs->messages,
             QStringList{QStringLiteral("2 birthday(s) saved as iCalendar: ") + path + ".ics"});
    const QByteArray bytes = readFile(path + QStringLiteral(".ics"));
    QVERIFY(bytes.contains("DTSTART;VALUE=DATE:20000229\r\n"));
    // Day -1 is the last day of February, the 28th or the 29th as the year has it. A plain yearly
    // rule starting on the 29th would skip the common years.
    QVERIFY(bytes.contains("RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1\r\n"));
    // The line break straight after YEARLY makes this match Ann's plain rule and not the longer
    // one for Leap.
    QVERIFY(bytes.contains("RRULE:FREQ=YEARLY\r\n"));
    QString error;
    const std::optional<QList<PlannerItem>> events = ReadICalendar(bytes, &error);
    // Stops here with the importer's own message if reading failed, before the empty optional is
    // used.
    QVERIFY2(events, qPrintable(error));
    QCOMPARE(events->size(), 2);
    for (const PlannerItem& event : *events) {
        QVERIFY(event.allDay);
        QCOMPARE(event.recurrence, PlannerItem::Recurrence::Yearly);
        // The end of an all-day event is exclusive: midnight of the following day.
        QCOMPARE(event.start.daysTo(event.end), 1);
        QCOMPARE(event.start.time(), QTime(0, 0));
    }
    QCOMPARE(events->at(0).subject, QStringLiteral("Birthday: Ann"));
    QCOMPARE(events->at(0).start.date(), QDate(2000, 5, 1));
    QCOMPARE(events->at(1).start.date(), QDate(2000, 2, 29));
    // The same birthdays give the same events again, so a calendar updates rather than adds.
    QCOMPARE(BirthdayEvents(*m_table).at(0).key, events->at(0).key);
}

// Supplies main() with the application object the widgets need. The moc output is included below
// it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestBirthdays)
#include "tst_birthdays.moc"
