/*
 * Shows one year's holidays in a grid beside a year list, a calendar, a search field and the
 * details of a picked row. A pick in the year list or the calendar leads to loadYear(), which
 * fills the shared table from that year's CSV file; the table's reset then applies the search
 * again. m_year is the year last loaded, m_listYear the one last asked for, and they differ after
 * a failed load. The page moves the calendar through moveCalendar(), whose flag keeps that from
 * counting as a user's pick. Holidays start at table row 1, below the headers.
 */
#include "pim/holidays/HolidaysPage.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "services/Printing.h"
#include "store/GridTable.h"
#include "store/StringGrid.h"
#include "store/TableFile.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <array>

namespace duv {

namespace {

// kWidths runs parallel to this list, one width for each title, so a new column needs an entry in
// both.
const QStringList kHeaders = {QStringLiteral("Weekday"), QStringLiteral("Date"),
                              QStringLiteral("Holiday name"), QStringLiteral("Holiday type"),
                              QStringLiteral("Where observed")};
const QList<int> kWidths = {97, 105, 238, 241, 655};
// Room around a cell's text: the grid's margins and its grid line.
constexpr int kCellPadding = 16;

// Year files name months in English whatever the desktop's language.
const std::array<QLatin1String, 12> kMonths = {
    QLatin1String("Jan"), QLatin1String("Feb"), QLatin1String("Mar"), QLatin1String("Apr"),
    QLatin1String("May"), QLatin1String("Jun"), QLatin1String("Jul"), QLatin1String("Aug"),
    QLatin1String("Sep"), QLatin1String("Oct"), QLatin1String("Nov"), QLatin1String("Dec")};

// Colours by the words of the type, later rules winning over earlier ones: a Christian
// statutory holiday is coloured as Christian.
struct TypeRule
{
    // Written in lower case, because typeColour() looks for them in the lowered type. One word
    // found is enough for the rule to apply.
    QStringList words;
    QColor colour;
};
const TypeRule kTypeRules[] = {
    {{QStringLiteral("statutory")}, QColor(176, 215, 255)},
    {{QStringLiteral("jewish")}, QColor(255, 247, 213)},
    {{QStringLiteral("observance"), QStringLiteral("christian"), QStringLiteral("orthodox")},
     QColor(204, 255, 204)},
    {{QStringLiteral("muslim")}, QColor(255, 204, 204)},
    {{QStringLiteral("local holiday")}, QColor(255, 235, 204)},
    {{QStringLiteral("clock")}, QColor(229, 239, 242)},
};

// Rows stand this many rows below the top of the list when the calendar picks them.
constexpr int kRowsAboveCalendarPick = 5;

const QString kNoHoliday = QStringLiteral("No holiday on this date.");
const QString kNoMoreHolidays = QStringLiteral("No more holidays this year");

// "dd-mmm": two-digit day and the month's English abbreviation.
QString dayAndMonth(const QDate& date)
{
    // 4 July gives "04-Jul". The date must be valid: an invalid one has month 0, and the index
    // would fall outside kMonths.
    return QStringLiteral("%1-%2")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(kMonths[size_t(date.month() - 1)]);
}

QString yearCaption(int year)
{
    return QStringLiteral("YEAR %1 HOLIDAYS").arg(year);
}

QLabel* namedLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

HolidaysPage::HolidaysPage(GridTable& holidays, QWidget* parent)
    : QWidget(parent), m_holidays(holidays)
{
    setObjectName(QStringLiteral("Holidays"));
    setAccessibleName(QStringLiteral("Holidays"));
    if (m_holidays.columnCount() < ColumnCount)
        m_holidays.setColumnCount(ColumnCount);
    m_holidays.setColumnWidths(kWidths);
    // The order counts: wireEvents() connects widgets and the menu action that the two calls
    // before it create, and startUp() comes last so that its first load already reaches the filter
    // through the model's reset.
    buildPage();
    buildPopupMenu();
    wireEvents();
    startUp();
}

HolidaysPage::~HolidaysPage() = default;

void HolidaysPage::buildPage()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(10);

    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    Label_HolidayCaption = namedLabel("Label_HolidayCaption", QString(), this);
    Label_HolidayDateCaption = namedLabel("Label_HolidayDateCaption", QString(), this);
    for (QLabel* caption : {Label_HolidayCaption, Label_HolidayDateCaption}) {
        QFont font = caption->font();
        font.setBold(true);
        font.setPointSize(font.pointSize() + 2);
        caption->setFont(font);
        // A clicked row's five cells can be long; the caption must not widen the page.
        caption->setMinimumWidth(1);
        caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        left->addWidget(caption);
    }

    auto* searchRow = new QHBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("Search:"), this);
    Edit_HolidaySearch = new QLineEdit(this);
    Edit_HolidaySearch->setObjectName(QStringLiteral("Edit_HolidaySearch"));
    Edit_HolidaySearch->setClearButtonEnabled(true);
    searchLabel->setBuddy(Edit_HolidaySearch);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(Edit_HolidaySearch, 1);
    left->addLayout(searchRow);

    StringGrid1_holidays = new StringGrid(m_holidays, QStringLiteral("StringGrid1_holidays"), this);
    // Each row is coloured by its type; rows of no known type are white.
    StringGrid1_holidays->setBanded(false);
    StringGrid1_holidays->setAccessibleName(QStringLiteral("Holidays"));
    // The type is read from the table at each call, so the page keeps no colours that a new year's
    // list could leave stale.
    StringGrid1_holidays->setRowColour(
        [this](int row) { return typeColour(m_holidays.cell(row, ColType)); });
    // Without this policy the grid would not send customContextMenuRequested, which opens the
    // print menu.
    StringGrid1_holidays->setContextMenuPolicy(Qt::CustomContextMenu);
    left->addWidget(StringGrid1_holidays, 1);
    layout->addLayout(left, 1);

    layout->addWidget(buildSideColumn());
}

QWidget* HolidaysPage::buildSideColumn()
{
    auto* column = new QWidget(this);
    column->setFixedWidth(290);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    auto* yearLabel = new QLabel(QStringLiteral("Year Click"), column);
    cbHolidayYear = new QComboBox(column);
    cbHolidayYear->setObjectName(QStringLiteral("cbHolidayYear"));
    for (int year = kFirstYear; year <= kLastYear; ++year)
        cbHolidayYear->addItem(QString::number(year));
    cbHolidayYear->setMaxVisibleItems(15);
    yearLabel->setBuddy(cbHolidayYear);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(yearLabel);
    yearRow->addWidget(cbHolidayYear, 1);
    layout->addLayout(yearRow);

    MonthCalendar_Holidays = new QCalendarWidget(column);
    MonthCalendar_Holidays->setObjectName(QStringLiteral("MonthCalendar_Holidays"));
    MonthCalendar_Holidays->setAccessibleName(QStringLiteral("Holiday calendar"));
    MonthCalendar_Holidays->setLocale(QLocale(QLocale::English));
    // Set after the locale, or the marked day sits one column off.
    MonthCalendar_Holidays->setFirstDayOfWeek(Qt::Sunday);
    MonthCalendar_Holidays->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthCalendar_Holidays->setGridVisible(true);
    MonthCalendar_Holidays->setFixedHeight(200);
    layout->addWidget(MonthCalendar_Holidays);
    Label_CalendarToday = namedLabel("Label_CalendarToday", QString(), column);
    Label_CalendarToday->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label_CalendarToday);

    Label_NextHoliday = namedLabel("Label_NextHoliday", QStringLiteral("Next holiday"), column);
    Label_NextHoliday->setWordWrap(true);
    QFont bold = Label_NextHoliday->font();
    bold.setBold(true);
    Label_NextHoliday->setFont(bold);
    Label_DaysLeft = namedLabel("Label_DaysLeft", QStringLiteral("(days left)"), column);
    layout->addWidget(Label_NextHoliday);
    layout->addWidget(Label_DaysLeft);

    auto* detailsLabel = new QLabel(QStringLiteral("Holiday Details:"), column);
    Memo_HolidayDetails = new QPlainTextEdit(column);
    Memo_HolidayDetails->setObjectName(QStringLiteral("Memo_HolidayDetails"));
    Memo_HolidayDetails->setReadOnly(true);
    detailsLabel->setBuddy(Memo_HolidayDetails);
    layout->addWidget(detailsLabel);
    layout->addWidget(Memo_HolidayDetails, 1);

    auto* toDo = new QGroupBox(QStringLiteral("To Do List:"), column);
    toDo->setObjectName(QStringLiteral("GroupBox_HolidayToDo"));
    auto* toDoLayout = new QHBoxLayout(toDo);
    auto* timeLabel = new QLabel(QStringLiteral("Current Time"), toDo);
    TimePicker_CurrentTime = new QTimeEdit(toDo);
    TimePicker_CurrentTime->setObjectName(QStringLiteral("TimePicker_CurrentTime"));
    TimePicker_CurrentTime->setDisplayFormat(QStringLiteral("h:mm:ss AP"));
    timeLabel->setBuddy(TimePicker_CurrentTime);
    toDoLayout->addWidget(timeLabel);
    toDoLayout->addWidget(TimePicker_CurrentTime, 1);
    layout->addWidget(toDo);
    return column;
}

void HolidaysPage::buildPopupMenu()
{
    PopupMenu_Holidays = new QMenu(this);
    PopupMenu_Holidays->setObjectName(QStringLiteral("PopupMenu_Holidays"));
    PrintHolidayYear1 = PopupMenu_Holidays->addAction(QStringLiteral("Print Holiday Year"));
    PrintHolidayYear1->setObjectName(QStringLiteral("PrintHolidayYear1"));
}

void HolidaysPage::wireEvents()
{
    // textActivated comes from the user's choice only, so setListYear() can change the entry
    // without starting a load. Choosing the current year again does fire, and loads its file anew.
    connect(cbHolidayYear, &QComboBox::textActivated, this,
            [this](const QString& text) { chooseYear(text.toInt()); });
    connect(Edit_HolidaySearch, &QLineEdit::textChanged, this, &HolidaysPage::filterHolidays);
    // The view forgets hidden rows whenever the table is replaced, by a load or by anyone else.
    connect(StringGrid1_holidays->gridModel(), &QAbstractItemModel::modelReset, this,
            &HolidaysPage::filterHolidays);
    connect(StringGrid1_holidays, &StringGrid::cellClicked, this,
            [this](int row, int) { showClickedHoliday(row); });
    connect(StringGrid1_holidays, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                // The grid is a scroll area and reports the point in its viewport's coordinates,
                // so the viewport has to map it.
                PopupMenu_Holidays->popup(StringGrid1_holidays->viewport()->mapToGlobal(at));
            });
    // A scroll area gets its wheel events through the viewport, so the filter for them must sit
    // there and not on the grid.
    StringGrid1_holidays->viewport()->installEventFilter(this);
    // A date the selection moves to, by the keys as by the mouse, is the user's pick unless the
    // page moved it; a click or Enter on the date already selected picks it again.
    connect(MonthCalendar_Holidays, &QCalendarWidget::selectionChanged, this, [this] {
        // A click on another date arrives here first and then as clicked. The second call finds
        // the year already asked for and picks the same row again.
        const QDate date = MonthCalendar_Holidays->selectedDate();
        showCalendarDate(date);
        if (!m_movingCalendar)
            selectCalendarDate(date);
    });
    connect(MonthCalendar_Holidays, &QCalendarWidget::clicked, this,
            &HolidaysPage::selectCalendarDate);
    connect(MonthCalendar_Holidays, &QCalendarWidget::activated, this,
            &HolidaysPage::selectCalendarDate);
    connect(PrintHolidayYear1, &QAction::triggered, this, &HolidaysPage::printHolidayYear);
}

void HolidaysPage::startUp()
{
    // An invalid date makes today() follow the clock.
    setToday(QDate());
    moveCalendar(today());
    Label_HolidayCaption->setText(yearCaption(kStartYear));
    // moveCalendar() has just written today's date into this caption; the year replaces it until
    // the calendar moves or is picked again.
    Label_HolidayDateCaption->setText(yearCaption(kStartYear));
    // A start year that is not in the list falls back to the first entry.
    const int entry = cbHolidayYear->findText(QString::number(kStartYear));
    setListYear(cbHolidayYear->itemText(entry >= 0 ? entry : 0).toInt());
    loadYear(kStartYear);
    Edit_HolidaySearch->clear();
}

QDate HolidaysPage::today() const
{
    // A date given to setToday() wins. Otherwise the clock is read at each call, so the answer
    // moves on at midnight.
    return m_today.isValid() ? m_today : QDate::currentDate();
}

void HolidaysPage::setToday(const QDate& date)
{
    m_today = date;
    Label_CalendarToday->setText(
        QLocale(QLocale::English).toString(today(), QStringLiteral("dddd,MMMM,dd,yyyy")));
}

// The cells carry no year, so the caller gives it. "04-Jul" with 2024 splits at the dash into day
// 4 and "Jul", the entry at index 6, and becomes 4 July 2024. The month must be the bare
// abbreviation in any case, so "July" gives an invalid date, as does "29-Feb" with 2023.
QDate HolidaysPage::holidayDate(const QString& cell, int year)
{
    const qsizetype dash = cell.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return {};
    const int day = cell.left(dash).trimmed().toInt(); // 0 when not a number
    const QString month = cell.mid(dash + 1, 10).trimmed();
    for (size_t m = 0; m < kMonths.size(); ++m)
        if (month.compare(kMonths[m], Qt::CaseInsensitive) == 0)
            return QDate(year, int(m) + 1, day); // invalid for a day the month lacks
    return {};
}

QColor HolidaysPage::typeColour(const QString& type)
{
    const QString lower = type.toLower();
    // The loops run on after a match, so the last matching rule decides: "Local holiday,
    // Christian" is set to green first and then to the local holiday's (255, 235, 204). A type
    // that matches nothing stays white.
    QColor colour(Qt::white);
    for (const TypeRule& rule : kTypeRules)
        for (const QString& word : rule.words)
            if (lower.contains(word))
                colour = rule.colour;
    return colour;
}

// Fills the table from the year's file and brings the page into line with it. A missing or
// unreadable file is reported and ends the call early, so m_year and the caption go on naming the
// year loaded before. Neither m_listYear nor the calendar is touched; those are the callers' part.
bool HolidaysPage::loadYear(int year)
{
    const QString path = DataPath(QStringLiteral("Holidays/%1.csv").arg(year));
    QString error;
    switch (LoadTable(m_holidays, path, &error)) {
    case LoadResult::Missing:
        dialogs().showMessage(QStringLiteral("Missing holiday file: ") + path);
        return false;
    case LoadResult::Unreadable:
        dialogs().showError(error);
        return false;
    case LoadResult::Empty:
        // An empty year file lists no holidays; the previous year's list must not stay under
        // this year's name.
        m_holidays.setRowCount(1);
        // Shrinking to the header row first drops the old holidays; growing again leaves one row
        // below the headers with nothing of them in it.
        m_holidays.setRowCount(2);
        break;
    case LoadResult::Loaded:
        break;
    }
    // Set before anything below can read it, and only once the table really holds this year.
    m_year = year;
    m_holidays.setHeaders(kHeaders);
    Label_HolidayCaption->setText(yearCaption(year));
    fitTypeColumn();
    // The filter and the colours follow the table's reset on their own.
    if (year == today().year())
        selectTodayRow();
    // A past year has no date after today and gets the "no more holidays" text; for a coming year
    // this is the earliest date in its list.
    showNextHoliday(year);
    return true;
}

void HolidaysPage::fitTypeColumn()
{
    // Types such as "Observance, Christian, Orthodox" are wider than the designed column; the
    // type decides the row's colour, so it must be read whole.
    const QFontMetrics metrics(StringGrid1_holidays->font());
    // Starting from the designed width at each call keeps the column from getting narrower than
    // that, and lets it shrink back after a year with longer types.
    int width = kWidths[ColType];
    for (int row = 1; row < m_holidays.rowCount(); ++row)
        width = std::max(width,
                         metrics.horizontalAdvance(m_holidays.cell(row, ColType)) + kCellPadding);
    m_holidays.setColumnWidth(ColType, width);
}

void HolidaysPage::chooseYear(int year)
{
    // The user has already changed the list's entry, so only the remembered year needs to follow.
    // It changes even if the load fails.
    m_listYear = year;
    loadYear(year);
    // Goes through the guarded move: an open move to 1 January would count as a pick and select
    // that day's holiday.
    moveCalendar(QDate(year, 1, 1));
    selectTodayRow();
    // The list's year, which is still the previous one when the file was missing.
    showNextHoliday(m_year);
}

void HolidaysPage::setListYear(int year)
{
    m_listYear = year;
    cbHolidayYear->setCurrentIndex(cbHolidayYear->findText(QString::number(year)));
}

void HolidaysPage::moveCalendar(const QDate& date)
{
    // setSelectedDate() emits selectionChanged before it returns. Without the flag the handler
    // would call selectCalendarDate(), which may load another year and calls back here. The
    // rollback restores the earlier value at the end, so nested moves keep the flag up.
    const QScopedValueRollback moving(m_movingCalendar, true);
    MonthCalendar_Holidays->setSelectedDate(date);
    // Also when the calendar was already there: the caption must not keep naming another year.
    showCalendarDate(MonthCalendar_Holidays->selectedDate());
}

void HolidaysPage::filterHolidays()
{
    // Both sides are compared in lower case. In a row that starts "Monday", "01-Jan", the search
    // "monday 01" matches across the two cells.
    const QString search = Edit_HolidaySearch->text().trimmed().toLower();
    const GridModel* model = StringGrid1_holidays->gridModel();
    for (int row = 1; row < m_holidays.rowCount(); ++row) {
        // Rows are hidden by their number in the view, which may differ from the table's; a
        // negative answer means there is no view row to hide.
        const int shown = model->modelRow(row);
        if (shown < 0)
            continue;
        // Joined with blanks, so a search may run on from one cell into the next.
        const QString cells = m_holidays.row(row).mid(0, ColumnCount).join(QLatin1Char(' '));
        const bool match = search.isEmpty() || cells.toLower().contains(search);
        // Called for matches too, so rows hidden by an earlier search come back.
        StringGrid1_holidays->setRowHidden(shown, !match);
    }
}

void HolidaysPage::selectTodayRow()
{
    // Day and month only: any year's list marks the row of today's day.
    const QString key = dayAndMonth(today()).toLower();
    for (int row = 1; row < m_holidays.rowCount(); ++row) {
        // The first row that matches is taken. With no holiday today the current row stays as it
        // was.
        if (m_holidays.cell(row, ColDate).toLower().contains(key)) {
            m_holidays.setCurrentRow(row);
            return;
        }
    }
}

void HolidaysPage::showNextHoliday(int year)
{
    const QDate from = today();
    // Zero can mean "none found" because row 0 holds the headers.
    int next = 0;
    QDate nextDate;
    for (int row = 1; row < m_holidays.rowCount(); ++row) {
        // The whole list is searched, so it need not be in date order, and cells that are no date
        // are passed over. On 1 July, rows for 25-Dec and 04-Jul give 04-Jul and "In 3 day(s)". A
        // holiday that falls on today itself does not count as the next one.
        const QDate date = holidayDate(m_holidays.cell(row, ColDate), year);
        // Strictly earlier only: on equal dates the upper row stays.
        if (date.isValid() && date > from && (!nextDate.isValid() || date < nextDate)) {
            next = row;
            nextDate = date;
        }
    }
    if (next == 0) {
        Label_NextHoliday->setText(kNoMoreHolidays);
        Label_DaysLeft->clear();
        return;
    }
    Label_NextHoliday->setText(QStringLiteral("Next holiday: %1 (%2)")
                                   .arg(m_holidays.cell(next, ColName), dayAndMonth(nextDate)));
    Label_DaysLeft->setText(QStringLiteral("In %1 day(s)").arg(from.daysTo(nextDate)));
}

void HolidaysPage::showHolidayDetails(int row)
{
    Memo_HolidayDetails->clear();
    // The box is already cleared, so a row outside the list leaves it empty. Callers can pass the
    // table's current row without checking it.
    if (row < 1 || row >= m_holidays.rowCount())
        return;
    Memo_HolidayDetails->appendPlainText(QStringLiteral("Holiday Name: ") +
                                         m_holidays.cell(row, ColName));
    Memo_HolidayDetails->appendPlainText(QStringLiteral("Date: ") + m_holidays.cell(row, ColDate));
    Memo_HolidayDetails->appendPlainText(QStringLiteral("Weekday: ") +
                                         m_holidays.cell(row, ColWeekday));
    Memo_HolidayDetails->appendPlainText(QStringLiteral("Type: ") + m_holidays.cell(row, ColType));
    Memo_HolidayDetails->appendPlainText(QStringLiteral("Observed: ") +
                                         m_holidays.cell(row, ColWhere));
}

void HolidaysPage::showClickedHoliday(int row)
{
    // The header row is no holiday; the caption and the details stay as they are.
    if (row < 1)
        return;
    // Cut to the page's own columns, since the constructor accepts a table with more of them.
    Label_HolidayCaption->setText(
        m_holidays.row(row).mid(0, ColumnCount).join(QStringLiteral("  -  ")));
    showHolidayDetails(row);
}

void HolidaysPage::showCurrentNameAndType()
{
    // This is the table's current row, not the row under the pointer or the one last scrolled into
    // view.
    const int row = m_holidays.currentRow();
    if (row < 1)
        return;
    Label_HolidayCaption->setText(m_holidays.cell(row, ColName) + QStringLiteral(" - ") +
                                  m_holidays.cell(row, ColType));
}

void HolidaysPage::showCalendarDate(const QDate& date)
{
    Label_HolidayDateCaption->setText(
        QLocale(QLocale::English).toString(date, QStringLiteral("dddd, MMMM dd, yyyy")));
}

void HolidaysPage::selectCalendarDate(const QDate& date)
{
    // Compared with the year last asked for, not the one loaded. After a missing file the clicked
    // signal for the same date therefore does not load, and complain, a second time.
    if (date.year() != m_listYear) {
        setListYear(date.year());
        loadYear(date.year());
    }
    // For a date already selected this only renews the caption; the flag inside keeps a real move
    // from coming back here.
    moveCalendar(date);
    for (int row = 1; row < m_holidays.rowCount(); ++row) {
        // Whole dates are compared, with the picked year filled in. A cell that is no date gives
        // an invalid one, which never equals a valid pick.
        if (holidayDate(m_holidays.cell(row, ColDate), date.year()) != date)
            continue;
        // When several holidays share the date, the uppermost row is taken and the search ends
        // there.
        m_holidays.setCurrentRow(row);
        scrollRowNearTop(row);
        // Starts from the grid's own palette so that only the two highlight colours change. They
        // apply to the whole grid, so later selections are yellow as well.
        QPalette palette = StringGrid1_holidays->palette();
        palette.setColor(QPalette::Highlight, Qt::yellow);
        palette.setColor(QPalette::HighlightedText, Qt::black);
        StringGrid1_holidays->setPalette(palette);
        showHolidayDetails(row);
        return;
    }
    // The grid's current row is left alone here; only the details say that the date has no
    // holiday.
    Memo_HolidayDetails->clear();
    Memo_HolidayDetails->appendPlainText(kNoHoliday);
}

void HolidaysPage::scrollRowNearTop(int row)
{
    // The first row shown at or below the wanted top row goes to the top of the view.
    const GridModel* model = StringGrid1_holidays->gridModel();
    // Row 12 starts at 12 - 5 = 7, and row 3 at 1 instead of -2, which keeps the header row out.
    // If the search hides rows 7 and 8, row 9 goes to the top. When even the wanted row is hidden,
    // the view does not move.
    for (int top = std::max(1, row - kRowsAboveCalendarPick); top <= row; ++top) {
        const int shown = model->modelRow(top);
        if (shown >= 0 && !StringGrid1_holidays->isRowHidden(shown)) {
            StringGrid1_holidays->scrollTo(model->index(shown, 0),
                                           QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void HolidaysPage::printHolidayYear()
{
    // The title takes m_year, the year the table was last loaded with, so it does not name a year
    // whose file failed to load.
    PrintGridList(m_holidays, yearCaption(m_year), GridListMode::PreviewOnly);
}

void HolidaysPage::showCurrentYear()
{
    const QDate now = today();
    // A year beyond the list leaves the shown entry as it is, where setListYear() would blank it.
    // The file is still tried.
    if (cbHolidayYear->findText(QString::number(now.year())) >= 0)
        setListYear(now.year());
    loadYear(now.year());
    moveCalendar(now);
    selectTodayRow();
    // loadYear() may have failed, so the cells are read with the year they belong to and not with
    // today's.
    showNextHoliday(m_year);
    // Uses the row that selectTodayRow() has just set, so it must come after that call.
    showHolidayDetails(m_holidays.currentRow());
    // Set once per call; no timer here moves it on.
    TimePicker_CurrentTime->setTime(QTime::currentTime());
}

void HolidaysPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each time the page is shown it goes back to the current year, whatever year was picked
    // before it was hidden.
    showCurrentYear();
}

bool HolidaysPage::eventFilter(QObject* watched, QEvent* event)
{
    // A negative vertical delta is a turn towards the user, scrolling down; turning the other way
    // leaves the caption alone.
    if (watched == StringGrid1_holidays->viewport() && event->type() == QEvent::Wheel &&
        static_cast<QWheelEvent*>(event)->angleDelta().y() < 0)
        showCurrentNameAndType();
    // The event is only watched: passing it on lets the grid scroll as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace duv
