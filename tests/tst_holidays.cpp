// The "Holidays" page over small year files and over the installed ones, driven through its
// controls by their names, with the dialogs scripted and "today" set by the test.
#include "app/Installer.h"
#include "pim/holidays/HolidaysPage.h"
#include "store/GridTable.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"
#include "tests/support/Controls.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TableCells.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QWheelEvent>
#include <memory>

using namespace duv;
using namespace duv::test;

namespace {

// Must equal, text for text, the header the page puts in row 0, as the tests compare that row with
// this list. yearFile() also writes it as the default header.
const QStringList kHeaders = {"Weekday", "Date", "Holiday name", "Holiday type", "Where observed"};

// A year with two holidays on one date, a Christian statutory holiday and a row whose date
// cell names no date.
const QList<QStringList> kYear2030 = {
    {"Tuesday", "01-Jan", "New Year's Day", "Statutory holiday", "All provinces and territories"},
    {"Thursday", "14-Feb", "Valentine's Day", "Observance", "All provinces and territories"},
    {"Friday", "19-Apr", "Good Friday", "Statutory holiday, Christian", "All except Quebec"},
    {"Monday", "01-Jul", "Canada Day", "Statutory holiday", "All except Newfoundland"},
    {"Monday", "01-Jul", "Memorial Day", "Local holiday", "Newfoundland and Labrador"},
    {"Sunday", "03-Nov", "Daylight Saving Time ends", "Clock change/Daylight Saving Time",
     "Most of Canada"},
    {"Wednesday", "25-Dec", "Christmas Day", "Statutory holiday, Christian", "All"},
    {"", "some day", "Undated feast", "Jewish holiday", "Here"},
};

// The month in capitals is deliberate data: "25-DEC" must be found as 25 December, yet the details
// must show it as written.
const QList<QStringList> kYear2031 = {
    {"Wednesday", "01-Jan", "New Year's Day", "Statutory holiday", "All"},
    {"Thursday", "25-DEC", "Christmas Day 2031", "Statutory holiday, Christian", "All"},
};

// Runs the rows through a GridTable and EncodeTable(), so the bytes are in the program's own table
// format and quoting need not be repeated here. The header goes in front as row 0.
QByteArray yearFile(const QList<QStringList>& rows, const QStringList& header = kHeaders)
{
    GridTable table(5);
    table.replaceRows(QList<QStringList>{header} + rows, 5);
    return EncodeTable(table);
}

// Finds the label by its object name, so renaming a control on the page breaks the tests that ask
// for it.
QString text(QWidget* page, const char* label)
{
    return child<QLabel>(page, label)->text();
}

} // namespace

// Each test writes its year files, builds the page with makePage(), works the controls as a user
// would, and then reads back the labels, the table and the grid. init() and cleanup() run around
// each test and each data row, so files, dialogs and widgets start afresh. The page and the test
// share one GridTable: the page loads years into it, and the tests read it directly.
class TestHolidays : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void startUpLoadsTheStartYear();
    void startUpWithoutTheStartYearFile();
    void searchFilter_data();
    void searchFilter();
    void searchSurvivesAnotherYear();
    void rowColours_data();
    void rowColours();
    void nextHoliday_data();
    void nextHoliday();
    void choosingAYearMarksTodaysRow_data();
    void choosingAYearMarksTodaysRow();
    void missingYearFileKeepsTheList();
    void emptyYearFileListsNothing();
    void calendarDateInAnotherYearLoadsThatYear();
    void calendarDateWithoutHoliday();
    void calendarKeysPickTheDate_data();
    void calendarKeysPickTheDate();
    void rowClickShowsCaptionAndDetails();
    void wheelDownShowsNameAndType();
    void showingThePageReturnsToTheCurrentYear();
    void bothCaptionsNameTheYearShown_data();
    void bothCaptionsNameTheYearShown();
    void typeColumnShowsTheWholeType();
    void printHolidayYearOpensThePreview();
    void installedYearFiles();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_box;
    std::unique_ptr<QWidget> m_window;
    // The window owns both the table and the page. These pointers are plain views of them and are
    // stale once cleanup() has destroyed the window.
    GridTable* m_table = nullptr;
    HolidaysPage* m_page = nullptr;

    // A page over the given year files, not yet shown, counting from the given day.
    void makePage(const QDate& today);
    void writeYear(int year, const QList<QStringList>& rows);
    // What the user does in the year list.
    void chooseInYearList(int year);
    // Names in table order, leaving out the rows hidden by the search.
    QStringList shownNames() const;
    QString currentName() const;
    QString details() const;
};

// The order matters: the data directory and the scripted dialogs have to be in place before a page
// is made, because making one already reads a year file and may report it missing.
void TestHolidays::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_box = std::make_unique<ScriptedDialogs>();
    m_window = std::make_unique<QWidget>();
    m_table = new GridTable(5, 0, m_window.get());
    // The page of the test before was deleted with its window, so the old pointer must not be
    // kept.
    m_page = nullptr;
    // The page starts with this year.
    writeYear(HolidaysPage::kStartYear, kYear2031);
}

// The window goes first and takes the page and the table with it, while the dialogs and the data
// directory they may use still exist.
void TestHolidays::cleanup()
{
    m_window.reset();
    m_box.reset();
    m_env.reset();
}

// The year files a test needs at start must be written before this call. The page is left unshown
// on purpose, since showing it moves to today's year; a test that needs it on screen shows the
// window itself.
void TestHolidays::makePage(const QDate& today)
{
    m_page = new HolidaysPage(*m_table, m_window.get());
    // A fixed day makes the days left and the marked row the same whenever the test is run.
    m_page->setToday(today);
    m_page->resize(1200, 700);
}

// Replaces a file already there, including the one init() writes for the start year.
void TestHolidays::writeYear(int year, const QList<QStringList>& rows)
{
    m_env->writeDataFile(QStringLiteral("Holidays/%1.csv").arg(year), yearFile(rows));
}

void TestHolidays::chooseInYearList(int year)
{
    auto* list = child<QComboBox>(m_page, "cbHolidayYear");
    // Setting the index from code does not send textActivated, which QComboBox sends for a user's
    // choice only, so the signal is sent by hand after it. The year must be in the list:
    // findText() gives -1 for one that is not, and the text would then be empty.
    list->setCurrentIndex(list->findText(QString::number(year)));
    Q_EMIT list->textActivated(list->currentText());
}

QStringList TestHolidays::shownNames() const
{
    // Whether a row is hidden is asked of the grid, and its name is read from the table. The two
    // count differently, so modelRow() turns the table row into the grid's row, which has no
    // header: table row 3 is grid row 2.
    const auto* grid = child<StringGrid>(m_page, "StringGrid1_holidays");
    QStringList names;
    for (int row = 1; row < m_table->rowCount(); ++row)
        if (!grid->isRowHidden(grid->gridModel()->modelRow(row)))
            names << m_table->cell(row, HolidaysPage::ColName);
    return names;
}

QString TestHolidays::currentName() const
{
    return m_table->cell(m_table->currentRow(), HolidaysPage::ColName);
}

QString TestHolidays::details() const
{
    return child<QPlainTextEdit>(m_page, "Memo_HolidayDetails")->toPlainText();
}

void TestHolidays::startUpLoadsTheStartYear()
{
    // The file's own header row gives way to the page's.
    m_env->writeDataFile(QStringLiteral("Holidays/2025.csv"),
                         yearFile({{"Wednesday", "01-Jan", "New Year's Day", "Statutory", "All"}},
                                  {"a", "b", "c", "d", "e"}));
    makePage(QDate(2025, 6, 1));

    QCOMPARE(m_page->shownYear(), 2025);
    QCOMPARE(m_table->row(0), kHeaders);
    QCOMPARE(m_table->cell(1, HolidaysPage::ColName), QStringLiteral("New Year's Day"));
    QCOMPARE(text(m_page, "Label_HolidayCaption"), QStringLiteral("YEAR 2025 HOLIDAYS"));
    QCOMPARE(text(m_page, "Label_HolidayDateCaption"), QStringLiteral("YEAR 2025 HOLIDAYS"));
    auto* list = child<QComboBox>(m_page, "cbHolidayYear");
    QCOMPARE(list->currentText(), QStringLiteral("2025"));
    // 2022 to 2050 with both ends counted makes 29 entries, whether or not a file exists for each
    // year.
    QCOMPARE(list->count(), 29);
    QCOMPARE(list->itemText(0), QStringLiteral("2022"));
    QCOMPARE(list->itemText(28), QStringLiteral("2050"));
    QCOMPARE(list->maxVisibleItems(), 15);
    QVERIFY(m_box->shown.isEmpty());
}

void TestHolidays::startUpWithoutTheStartYearFile()
{
    // Takes away the file init() wrote, so the page finds nothing to load at start.
    QFile::remove(m_env->dataPath(QStringLiteral("Holidays/2025.csv")));
    makePage(QDate(2025, 6, 1));
    QCOMPARE(m_box->shown, QStringList{QStringLiteral("Missing holiday file: ") +
                                       m_env->dataPath(QStringLiteral("Holidays/2025.csv"))});
    // Year 0 means that no year has been loaded. The caption still names 2025, the year that was
    // tried.
    QCOMPARE(m_page->shownYear(), 0);
    QCOMPARE(text(m_page, "Label_HolidayCaption"), QStringLiteral("YEAR 2025 HOLIDAYS"));
}

void TestHolidays::searchFilter_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("type only") << "observance" << QStringList{"Valentine's Day"};
    // Blanks around the text are dropped before searching, and "christian" is then found inside
    // the longer type of two rows.
    QTest::newRow("trimmed, any case")
        << "  CHRISTIAN " << QStringList{"Good Friday", "Christmas Day"};
    // Here the text runs from the weekday into the date, so the page's search sees the cells of a
    // row joined by a blank. That differs from GridTable::narrowDown(), which matches within
    // single cells.
    QTest::newRow("across two cells")
        << "monday 01-jul" << QStringList{"Canada Day", "Memorial Day"};
    QTest::newRow("where observed") << "newfoundland" << QStringList{"Canada Day", "Memorial Day"};
    QTest::newRow("nothing") << "xyz" << QStringList{};
}

void TestHolidays::searchFilter()
{
    QFETCH(QString, search);
    QFETCH(QStringList, shown);
    writeYear(2030, kYear2030);
    makePage(QDate(2030, 3, 1));
    chooseInYearList(2030);
    auto* edit = child<QLineEdit>(m_page, "Edit_HolidaySearch");

    // Setting the text is enough to filter; neither Enter nor a button is needed.
    edit->setText(search);
    QCOMPARE(shownNames(), shown);
    // Rows are hidden from the view only: the table keeps the whole year.
    QCOMPARE(m_table->rowCount(), int(kYear2030.size()) + 1);

    edit->clear();
    // An empty search shows every row again, the undated one included.
    QCOMPARE(shownNames().size(), kYear2030.size());
}

// The search text stays in force when another year is loaded, and the new rows are filtered by it:
// of the two holidays in 2031 only Christmas is shown.
void TestHolidays::searchSurvivesAnotherYear()
{
    writeYear(2030, kYear2030);
    writeYear(2031, kYear2031);
    makePage(QDate(2030, 3, 1));
    chooseInYearList(2030);
    child<QLineEdit>(m_page, "Edit_HolidaySearch")->setText(QStringLiteral("christmas"));
    chooseInYearList(2031);
    QCOMPARE(shownNames(), QStringList{"Christmas Day 2031"});
}

// A type may name several kinds at once, so these cases also fix which kind decides the colour.
void TestHolidays::rowColours_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QColor>("colour");
    // The word is found anywhere in the type and in any case, so "Federal" in front makes no
    // difference.
    QTest::newRow("statutory") << "Federal Statutory Holiday" << QColor(176, 215, 255);
    QTest::newRow("jewish") << "Jewish holiday" << QColor(255, 247, 213);
    QTest::newRow("observance") << "Observance" << QColor(204, 255, 204);
    // Christian goes before statutory: the row gets the green also used for an observance and not
    // the statutory blue.
    QTest::newRow("statutory and christian")
        << "Statutory holiday, Christian" << QColor(204, 255, 204);
    QTest::newRow("orthodox") << "Orthodox" << QColor(204, 255, 204);
    // Muslim goes before observance, which alone would give green.
    QTest::newRow("muslim") << "Muslim, Observance" << QColor(255, 204, 204);
    // Local goes before Christian, so the order of the checks runs local, Christian, statutory for
    // these kinds.
    QTest::newRow("local and christian") << "Local holiday, Christian" << QColor(255, 235, 204);
    QTest::newRow("clock") << "Clock change/Daylight Saving Time" << QColor(229, 239, 242);
    // A type with no known word, like an empty one, leaves the row white. installedYearFiles()
    // relies on this to find types the page does not know.
    QTest::newRow("none") << "United Nations day" << QColor(Qt::white);
    QTest::newRow("empty") << "" << QColor(Qt::white);
}

void TestHolidays::rowColours()
{
    QFETCH(QString, type);
    QFETCH(QColor, colour);
    // The second row always has a plain statutory type, so its colour must stay blue whatever the
    // first row is given.
    writeYear(2030, {{"Tuesday", "01-Jan", "Day", type, "All"},
                     {"Wednesday", "02-Jan", "Other day", "Statutory", "All"}});
    makePage(QDate(2030, 1, 1));
    chooseInYearList(2030);
    const GridModel* model = child<StringGrid>(m_page, "StringGrid1_holidays")->gridModel();
    // Model row 0 is the first holiday, as the model does not count the header. The colour has to
    // fill every column and not just the type cell.
    for (int column = 0; column < HolidaysPage::ColumnCount; ++column)
        QCOMPARE(model->data(model->index(0, column), Qt::BackgroundRole).value<QColor>(), colour);
    // Colours go by each row's own type, not by banding.
    QCOMPARE(model->data(model->index(1, 0), Qt::BackgroundRole).value<QColor>(),
             QColor(176, 215, 255));
}

void TestHolidays::nextHoliday_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("daysLeft");
    // From 1 March to 1 April is 31 days, and 18 more lead to the 19th, which makes 49.
    QTest::newRow("spring") << QDate(2030, 3, 1) << 2030 << "Next holiday: Good Friday (19-Apr)"
                            << "In 49 day(s)";
    // Canada Day and Memorial Day are both on 01-Jul; the one higher in the file is named.
    QTest::newRow("two on the next date: the upper")
        << QDate(2030, 6, 20) << 2030 << "Next holiday: Canada Day (01-Jul)"
        << "In 11 day(s)";
    // A holiday on today itself is passed over. From 1 July, 30 days are left in July, then 31, 30
    // and 31 for the months up to October and 3 in November: 125.
    QTest::newRow("today's holiday is not the next")
        << QDate(2030, 7, 1) << 2030 << "Next holiday: Daylight Saving Time ends (03-Nov)"
        << "In 125 day(s)";
    // Christmas is today and so does not count, and the undated row after it must not be taken for
    // a coming holiday. The days left are then empty.
    QTest::newRow("after the last") << QDate(2030, 12, 25) << 2030 << "No more holidays this year"
                                    << "";
    QTest::newRow("past year") << QDate(2031, 5, 5) << 2030 << "No more holidays this year"
                               << "";
    // The count runs across the turn of the year: from 30 December 2029 to 1 January 2030 is 2
    // days.
    QTest::newRow("future year") << QDate(2029, 12, 30) << 2030
                                 << "Next holiday: New Year's Day (01-Jan)"
                                 << "In 2 day(s)";
}

void TestHolidays::nextHoliday()
{
    QFETCH(QDate, today);
    QFETCH(int, year);
    QFETCH(QString, next);
    QFETCH(QString, daysLeft);
    writeYear(year, kYear2030);
    makePage(today);
    chooseInYearList(year);
    QCOMPARE(text(m_page, "Label_NextHoliday"), next);
    QCOMPARE(text(m_page, "Label_DaysLeft"), daysLeft);
}

void TestHolidays::choosingAYearMarksTodaysRow_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("current");
    QTest::newRow("this year, first of two") << QDate(2030, 7, 1) << 2030 << "Canada Day";
    // Only day and month are compared, so 25 December 2033 marks the 25-Dec row of 2030.
    QTest::newRow("another year, same day") << QDate(2033, 12, 25) << 2030 << "Christmas Day";
}

// Choosing a year does two separate things: the table's current row goes to the holiday on today's
// day and month, while the calendar and its caption go to 1 January of the chosen year.
void TestHolidays::choosingAYearMarksTodaysRow()
{
    QFETCH(QDate, today);
    QFETCH(int, year);
    QFETCH(QString, current);
    writeYear(year, kYear2030);
    makePage(today);
    chooseInYearList(year);
    QCOMPARE(m_page->shownYear(), year);
    QCOMPARE(currentName(), current);
    QCOMPARE(child<QCalendarWidget>(m_page, "MonthCalendar_Holidays")->selectedDate(),
             QDate(year, 1, 1));
    QCOMPARE(text(m_page, "Label_HolidayDateCaption"),
             QDate(year, 1, 1).toString(QStringLiteral("dddd, MMMM dd, yyyy")));
}

void TestHolidays::missingYearFileKeepsTheList()
{
    writeYear(2030, kYear2030);
    makePage(QDate(2030, 3, 1));
    chooseInYearList(2030);
    // A copy taken before the failing choice, to prove that a missing file does not clear or half
    // replace the list.
    const QList<QStringList> before = cellsOf(*m_table);

    // 2040 is in the year list but has no file. The page reports the full path and stays on 2030.
    chooseInYearList(2040);
    QCOMPARE(m_box->shown, QStringList{QStringLiteral("Missing holiday file: ") +
                                       m_env->dataPath(QStringLiteral("Holidays/2040.csv"))});
    QCOMPARE(cellsOf(*m_table), before);
    QCOMPARE(m_page->shownYear(), 2030);
    // The next holiday still belongs to the year the list shows.
    QCOMPARE(text(m_page, "Label_NextHoliday"),
             QStringLiteral("Next holiday: Good Friday (19-Apr)"));
}

void TestHolidays::emptyYearFileListsNothing()
{
    writeYear(2030, kYear2030);
    // The file exists with no bytes in it, so this is an empty year and not a missing one: no old
    // rows may remain, and the year does change.
    m_env->writeDataFile(QStringLiteral("Holidays/2031.csv"), QByteArray());
    makePage(QDate(2030, 3, 1));
    chooseInYearList(2030);
    chooseInYearList(2031);
    QCOMPARE(m_page->shownYear(), 2031);
    // The header and one blank row. An empty list keeps a blank data row, just as a newly made
    // GridTable has one.
    QCOMPARE(m_table->rowCount(), 2);
    QCOMPARE(m_table->row(0), kHeaders);
    QCOMPARE(m_table->cell(1, HolidaysPage::ColName), QString());
    QCOMPARE(text(m_page, "Label_NextHoliday"), QStringLiteral("No more holidays this year"));
}

void TestHolidays::calendarDateInAnotherYearLoadsThatYear()
{
    writeYear(2030, kYear2030);
    writeYear(2031, kYear2031);
    makePage(QDate(2030, 3, 1));
    chooseInYearList(2030);
    auto* calendar = child<QCalendarWidget>(m_page, "MonthCalendar_Holidays");

    // Sending the signal by hand does not move the calendar's own selection. That the selection is
    // 25 December 2031 further down is therefore the page's doing, after it has loaded the other
    // year.
    Q_EMIT calendar->clicked(QDate(2031, 12, 25));
    QCOMPARE(m_page->shownYear(), 2031);
    QCOMPARE(child<QComboBox>(m_page, "cbHolidayYear")->currentText(), QStringLiteral("2031"));
    QCOMPARE(calendar->selectedDate(), QDate(2031, 12, 25));
    QCOMPARE(currentName(), QStringLiteral("Christmas Day 2031"));
    // The details repeat the cells as they are in the file, so the date reads 25-DEC, although it
    // was matched without regard to case.
    QCOMPARE(details(), QStringLiteral("Holiday Name: Christmas Day 2031\nDate: 25-DEC\n"
                                       "Weekday: Thursday\nType: Statutory holiday, Christian\n"
                                       "Observed: All"));
    QCOMPARE(text(m_page, "Label_HolidayDateCaption"),
             QStringLiteral("Thursday, December 25, 2031"));
    const QPalette palette = child<StringGrid>(m_page, "StringGrid1_holidays")->palette();
    // The inactive colours apply while the grid's window is not the active one. The holiday found
    // must stand out then too, in black on yellow.
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::Highlight), QColor(Qt::yellow));
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::HighlightedText), QColor(Qt::black));
    QVERIFY(m_box->shown.isEmpty());
}

void TestHolidays::calendarDateWithoutHoliday()
{
    writeYear(2030, kYear2030);
    makePage(QDate(2030, 3, 1));
    chooseInYearList(2030);
    // The undated row names no date, not the first of a month.
    Q_EMIT child<QCalendarWidget>(m_page, "MonthCalendar_Holidays")->clicked(QDate(2030, 3, 3));
    // A date without a holiday is answered in the details box, with no dialog and no change of
    // year.
    QCOMPARE(details(), QStringLiteral("No holiday on this date."));
    QCOMPARE(m_page->shownYear(), 2030);
    QVERIFY(m_box->shown.isEmpty());
}

// Each case gives a starting date, one key, and the date, year and holiday that must follow. Two
// of them cross the turn of the year, where the page also has to load the other file.
void TestHolidays::calendarKeysPickTheDate_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("holiday"); // empty: none on that date
    QTest::newRow("a day on, onto a holiday") << QDate(2030, 2, 13) << int(Qt::Key_Right)
                                              << QDate(2030, 2, 14) << 2030 << "Valentine's Day";
    QTest::newRow("a day on, into the next year") << QDate(2030, 12, 31) << int(Qt::Key_Right)
                                                  << QDate(2031, 1, 1) << 2031 << "New Year's Day";
    // 31 December 2030 has no holiday, so the year must change to 2030 even though no row can be
    // marked.
    QTest::newRow("a day back, into the year before")
        << QDate(2031, 1, 1) << int(Qt::Key_Left) << QDate(2030, 12, 31) << 2030 << "";
    QTest::newRow("a week on, no holiday")
        << QDate(2030, 2, 14) << int(Qt::Key_Down) << QDate(2030, 2, 21) << 2030 << "";
    // A month after 1 June is 1 July, which has two holidays; the upper row is taken.
    QTest::newRow("a month on, the first of two")
        << QDate(2030, 6, 1) << int(Qt::Key_PageDown) << QDate(2030, 7, 1) << 2030 << "Canada Day";
}

void TestHolidays::calendarKeysPickTheDate()
{
    QFETCH(QDate, from);
    QFETCH(int, key);
    QFETCH(QDate, date);
    QFETCH(int, year);
    QFETCH(QString, holiday);
    writeYear(2030, kYear2030);
    writeYear(2031, kYear2031);
    makePage(QDate(2030, 3, 1));
    // The window is shown before the starting date is set, because showing the page moves the
    // calendar to today.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto* calendar = child<QCalendarWidget>(m_page, "MonthCalendar_Holidays");
    calendar->setSelectedDate(from);

    // The calendar's days take the keys.
    QTest::keyClick(calendar->focusProxy(), Qt::Key(key));
    QCOMPARE(calendar->selectedDate(), date);
    QCOMPARE(m_page->shownYear(), year);
    QCOMPARE(child<QComboBox>(m_page, "cbHolidayYear")->currentText(), QString::number(year));
    if (holiday.isEmpty()) {
        QCOMPARE(details(), QStringLiteral("No holiday on this date."));
    } else {
        QCOMPARE(currentName(), holiday);
        // The line break is part of the comparison, so "Christmas Day" would not pass for
        // "Christmas Day 2031".
        QVERIFY2(details().startsWith(QStringLiteral("Holiday Name: ") + holiday + '\n'),
                 qPrintable(details()));
    }
    // The caption is in English whatever the language of the system the test runs on.
    QCOMPARE(text(m_page, "Label_HolidayDateCaption"),
             QLocale(QLocale::English).toString(date, QStringLiteral("dddd, MMMM dd, yyyy")));
    QVERIFY(m_box->shown.isEmpty());
}

void TestHolidays::rowClickShowsCaptionAndDetails()
{
    writeYear(2030, kYear2030);
    makePage(QDate(2030, 3, 1));
    m_window->resize(1200, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Chosen after the window is shown, as showing the page picks the year of today by itself.
    chooseInYearList(2030);
    auto* grid = child<StringGrid>(m_page, "StringGrid1_holidays");
    // Row 2 in the model is table row 3, Good Friday, because the header is not counted. Any
    // column would do; the click falls on the date cell.
    const QModelIndex goodFriday = grid->gridModel()->index(2, 1);
    // The cell's rectangle is in viewport coordinates, so the click goes to the viewport. It also
    // needs a grid that is laid out, which is why the test waits for the window first.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(goodFriday).center());

    QCOMPARE(text(m_page, "Label_HolidayCaption"),
             QStringLiteral("Friday  -  19-Apr  -  Good Friday  -  Statutory holiday, Christian"
                            "  -  All except Quebec"));
    QCOMPARE(details(), QStringLiteral("Holiday Name: Good Friday\nDate: 19-Apr\nWeekday: Friday\n"
                                       "Type: Statutory holiday, Christian\n"
                                       "Observed: All except Quebec"));
}

void TestHolidays::wheelDownShowsNameAndType()
{
    writeYear(2030, kYear2030);
    makePage(QDate(2030, 3, 1));
    chooseInYearList(2030);
    // Table row 4 is Canada Day. Making it current from code does not touch the caption, as the
    // check after the first wheel event shows.
    m_table->setCurrentRow(4);
    QWidget* viewport = child<StringGrid>(m_page, "StringGrid1_holidays")->viewport();
    // A wheel step of 120 is one notch away from the user, which is up, and -120 is one notch
    // down. Events go straight to the viewport, so the window need not be shown.
    QWheelEvent up(QPointF(5, 5), viewport->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &up);
    QCOMPARE(text(m_page, "Label_HolidayCaption"), QStringLiteral("YEAR 2030 HOLIDAYS"));
    QWheelEvent down(QPointF(5, 5), viewport->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &down);
    // Turning down replaces the year in the caption with the name and type of row 4. This short
    // form differs from the five cells a click shows.
    QCOMPARE(text(m_page, "Label_HolidayCaption"),
             QStringLiteral("Canada Day - Statutory holiday"));
}

void TestHolidays::showingThePageReturnsToTheCurrentYear()
{
    writeYear(2030, kYear2030);
    writeYear(2031, kYear2031);
    makePage(QDate(2031, 12, 25));
    // Another year is chosen first, so the page has something to return from when it is shown.
    chooseInYearList(2030);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    QCOMPARE(m_page->shownYear(), 2031);
    QCOMPARE(child<QComboBox>(m_page, "cbHolidayYear")->currentText(), QStringLiteral("2031"));
    QCOMPARE(child<QCalendarWidget>(m_page, "MonthCalendar_Holidays")->selectedDate(),
             QDate(2031, 12, 25));
    QCOMPARE(currentName(), QStringLiteral("Christmas Day 2031"));
    // Showing the page also fills in the details for today's holiday, as if its date had been
    // picked in the calendar.
    QVERIFY(details().startsWith(QStringLiteral("Holiday Name: Christmas Day 2031\n")));
    // Today is 25 December, the last holiday in the file, and today's own holiday is not counted
    // as the next.
    QCOMPARE(text(m_page, "Label_NextHoliday"), QStringLiteral("No more holidays this year"));
    QCOMPARE(text(m_page, "Label_CalendarToday"), QStringLiteral("Thursday,December,25,2031"));
}

// QCalendarWidget sends no selectionChanged when it is given the date it already has. In both
// cases the captions must therefore be set without waiting for that signal.
void TestHolidays::bothCaptionsNameTheYearShown_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("chosen"); // 0: the page is shown instead
    QTest::addColumn<int>("year");
    QTest::newRow("page shown, calendar already on today") << QDate(2031, 12, 25) << 0 << 2031;
    QTest::newRow("year chosen, calendar already on its first day")
        << QDate(2030, 1, 1) << 2030 << 2030;
}

void TestHolidays::bothCaptionsNameTheYearShown()
{
    QFETCH(QDate, today);
    QFETCH(int, chosen);
    QFETCH(int, year);
    writeYear(2030, kYear2030);
    writeYear(2031, kYear2031);
    makePage(today);
    // Showing the page and choosing a year are the two ways to a year, and each must update both
    // captions.
    if (chosen) {
        chooseInYearList(chosen);
    } else {
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    QCOMPARE(m_page->shownYear(), year);
    for (const char* caption : {"Label_HolidayCaption", "Label_HolidayDateCaption"}) {
        const QString shown = text(m_page, caption);
        // Looking for the right year is not enough: a caption left over from the start would still
        // name kStartYear, so that year must be absent.
        QVERIFY2(shown.contains(QString::number(year)) &&
                     !shown.contains(QString::number(HolidaysPage::kStartYear)),
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(caption), shown)));
    }
}

void TestHolidays::typeColumnShowsTheWholeType()
{
    const QString longType =
        QStringLiteral("Statutory holiday, Christian, Orthodox, Observance, Local holiday");
    writeYear(2030, kYear2030);
    writeYear(2032, {{"Saturday", "25-Dec", "Christmas Day", longType, "All"}});
    makePage(QDate(2030, 3, 1));
    m_window->show();
    auto* grid = child<StringGrid>(m_page, "StringGrid1_holidays");
    // The width before any long type is loaded, taken as the measure for the return to 2030.
    const int designed = grid->columnWidth(HolidaysPage::ColType);

    chooseInYearList(2032);
    // Wider than the text itself, so that the cell's margins do not cut off the end of the type.
    QVERIFY(grid->columnWidth(HolidaysPage::ColType) >
            grid->fontMetrics().horizontalAdvance(longType));
    // A year of short types gives the column its designed width back.
    chooseInYearList(2030);
    QCOMPARE(grid->columnWidth(HolidaysPage::ColType), designed);
    // The designed width must itself be enough for every type in the 2030 file, or going back to
    // it would cut some of them off.
    for (int row = 1; row < m_table->rowCount(); ++row)
        QVERIFY(grid->columnWidth(HolidaysPage::ColType) >
                grid->fontMetrics().horizontalAdvance(m_table->cell(row, HolidaysPage::ColType)));
}

void TestHolidays::printHolidayYearOpensThePreview()
{
    writeYear(2030, kYear2030);
    makePage(QDate(2030, 3, 1));
    chooseInYearList(2030);
    QAction* print = m_page->findChild<QAction*>(QStringLiteral("PrintHolidayYear1"));
    // Ends the test here if the action is not found, before the pointer is used.
    QVERIFY(print);
    QVERIFY(m_page->contextMenu()->actions().contains(print));
    print->trigger();
    // Printing a year goes straight to one preview; the dialog for grid settings must not come up
    // in between.
    QCOMPARE(m_box->previews, 1);
    QVERIFY(m_box->gridSettingsShown.isEmpty());
    // The printed file must have content, so a preview of nothing does not pass.
    QVERIFY(QFileInfo(m_box->printedFile()).size() > 0);
}

void TestHolidays::installedYearFiles()
{
    // init() wrote a small 2025 file. Since installing keeps files that are already there, it
    // would stay in place and fail the row count below.
    QFile::remove(m_env->dataPath(QStringLiteral("Holidays/2025.csv")));
    // A user's own year file survives the installation.
    const QByteArray own = yearFile({{"Monday", "05-Aug", "Our day", "Local holiday", "Home"}});
    m_env->writeDataFile(QStringLiteral("Holidays/2030.csv"), own);
    QString error;
    QVERIFY2(InstallDataRoot(&error), qPrintable(error));
    QCOMPARE(m_env->readDataFile(QStringLiteral("Holidays/2030.csv")), own);

    makePage(QDate(2022, 1, 1));
    const QLocale english(QLocale::English);
    // Goes through every year the page offers, so each one needs an installed file; a missing one
    // would leave shownYear() at the year before.
    for (int year = HolidaysPage::kFirstYear; year <= HolidaysPage::kLastYear; ++year) {
        // 2030 holds the user's own file with a single holiday, which cannot meet the checks
        // below.
        if (year == 2030)
            continue;
        chooseInYearList(year);
        QCOMPARE(m_page->shownYear(), year);
        QVERIFY2(m_table->rowCount() > 40, qPrintable(QString::number(year)));
        QCOMPARE(m_table->columnCount(), 5);
        QCOMPARE(m_table->cell(1, HolidaysPage::ColName), QStringLiteral("New Year's Day"));
        // Starts at 1 January, so the first row is held to the same rule as the rest: dates lie in
        // the year and never go back. Equal dates are allowed, as two holidays can share a day.
        QDate previous(year, 1, 1);
        for (int row = 1; row < m_table->rowCount(); ++row) {
            const QString where = QStringLiteral("%1 row %2").arg(year).arg(row);
            const QDate date = HolidaysPage::holidayDate(m_table->cell(row, 1), year);
            QVERIFY2(date.isValid() && date >= previous, qPrintable(where));
            // The weekday in the file is checked against the real calendar, which finds rows
            // copied from another year without a new weekday.
            QCOMPARE(m_table->cell(row, HolidaysPage::ColWeekday),
                     english.dayName(date.dayOfWeek()));
            // Every type is one the page colours.
            QVERIFY2(HolidaysPage::typeColour(m_table->cell(row, HolidaysPage::ColType)) !=
                         QColor(Qt::white),
                     qPrintable(where));
            QVERIFY2(!m_table->cell(row, HolidaysPage::ColWhere).isEmpty(), qPrintable(where));
            previous = date;
        }
    }
    // One check for the whole run: neither the start of the page nor any of the years brought up a
    // message.
    QVERIFY(m_box->shown.isEmpty());
}

// The page is made of widgets, so this test needs a full QApplication, unlike the table's own
// test.
QTEST_MAIN(TestHolidays)
#include "tst_holidays.moc"
