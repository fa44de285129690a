/*
 * Builds the day and month calendar pages and keeps their views and date pickers on the same day.
 * The constructor creates the views, toolbars, shared right-click menu and pickers, connects them,
 * and then moves them to today. A date chosen in one picker or in the month view is handed to the
 * others by that widget's handler, and the shared flag `m_syncing` stops the signals this causes
 * from running further handlers. Toolbar and menu commands end in the same few helpers for HTML
 * export and printing. Both views work on the one `PlannerItems`, and the read-only memo shows the
 * notes of the item selected in the month view.
 */
#include "pim/planner/PlannerPages.h"

#include "pim/planner/PlannerCalendarGroup.h"
#include "pim/planner/PlannerDayView.h"
#include "pim/planner/PlannerMonthView.h"
#include "platform/Accessible.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "services/PageHost.h"
#include "services/PageIndex.h"
#include "services/Printing.h"
#include "services/ToolPanelTab.h"

#include <QActionGroup>
#include <QCalendarWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace duv {

namespace {

const QString kGonePrinting = QStringLiteral("Gone to the Printer");
const QString kDeleteQuestion = QStringLiteral("Delete this item?");
// Used to look up the tool panel by its caption, so it has to match that caption exactly, colon
// included.
const QString kFourMonths = QStringLiteral("4 Months Calendar:");
// Holds a command line; while it is empty or blank, the desktop's `mailto:` handler is opened
// instead.
const QString kMailClientSetting = QStringLiteral("Planner/MailClient");

// The hint-only buttons (days shown, 12/24 hours) get a small calendar-leaf icon.
QIcon leafIcon(const QString& text)
{
    // Draws a white rounded sheet with a blue band across the top. The text is centred in the 20
    // pixels from y = 10 down, so it stays clear of most of the band; at 14 pixels bold it suits
    // one or two digits such as "7" or "30".
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 80, 120), 1.5));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(2, 3, 28, 27), 3, 3);
    painter.fillRect(QRectF(3, 4, 26, 7), QColor(0, 120, 215));
    QFont font = painter.font();
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(2, 10, 28, 20), Qt::AlignCenter, text);
    return QIcon(pixmap);
}

// Adds an action and gives its name to both the action and the button the toolbar makes for it, so
// either can be found by that name. Without a hint the tooltip falls back to the caption, but the
// status tip stays empty, as on the "5" to "120" minute buttons.
QAction* addButton(QToolBar* bar, const QString& name, const QString& caption, const QString& hint,
                   const QIcon& icon = QIcon())
{
    auto* action = bar->addAction(icon, caption);
    action->setObjectName(name);
    action->setToolTip(hint.isEmpty() ? caption : hint);
    action->setStatusTip(hint);
    QWidget* button = bar->widgetForAction(action);
    button->setObjectName(name);
    // An icon-only button has no caption, so its hint is read out instead, for example "Week
    // View". Captions lose the mnemonic sign: "&HTML" becomes "HTML".
    button->setAccessibleName(caption.isEmpty() ? hint : QString(caption).remove(QLatin1Char('&')));
    return action;
}

} // namespace

// The order matters: the day view must exist before `buildDayPage()`, which reads its current
// settings, and both pages must exist before `buildMenu()` and `mountPickers()`, which use them as
// parents. `goToToday()` comes last because it moves all four date widgets.
PlannerPages::PlannerPages(PlannerItems& items, PageHost& host, QObject* parent)
    : QObject(parent), m_items(items), m_host(host), m_clock(SystemPlannerClock())
{
    DBPlanner1 = new PlannerDayView(items);
    m_dayPage = buildDayPage();

    m_monthPage = new QWidget;
    m_monthPage->setObjectName(QStringLiteral("Month_Calendar"));
    DBPlannerMonthView1 = new PlannerMonthView(items, m_monthPage);
    auto* monthLayout = new QVBoxLayout(m_monthPage);
    monthLayout->setContentsMargins(0, 0, 0, 0);
    monthLayout->addWidget(DBPlannerMonthView1);

    buildMenu();
    mountPickers();

    connect(DBPlanner1, &PlannerDayView::entered, this,
            [this] { m_host.selectNavigationPanel(PageDayCalendar); });
    connect(DBPlannerMonthView1, &PlannerMonthView::daySelected, this,
            &PlannerPages::monthDaySelected);
    connect(DBPlannerMonthView1, &PlannerMonthView::itemSelected, this,
            &PlannerPages::monthItemSelected);
    // The month view has reloaded by now: the memo follows what is left of its selection.
    connect(&items, &PlannerItems::itemsChanged, this,
            [this] { monthItemSelected(DBPlannerMonthView1->selectedKey()); });
    goToToday();
}

// Lays out two toolbars above the day view, which takes all remaining height through its stretch
// of 1. The checkable buttons start from the view's own values, so the view is the one place where
// the defaults live.
QWidget* PlannerPages::buildDayPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Day_Calendar"));
    DBPlanner1->setParent(page);
    ToolBar_DayCalendar = new QToolBar(page);
    ToolBar_DayCalendar->setObjectName(QStringLiteral("ToolBar_DayCalendar"));
    ToolBar_DayCalendar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar_DayCalendar->setIconSize(QSize(22, 22));
    QToolBar* bar = ToolBar_DayCalendar;

    connect(addButton(bar, QStringLiteral("Button_Html"), QStringLiteral("&HTML"),
                      QStringLiteral("Save Planner as HTML")),
            &QAction::triggered, this, &PlannerPages::saveHtml);
    connect(addButton(bar, QStringLiteral("Button_TodayWeek"), QStringLiteral("&Today  Week"),
                      QStringLiteral("Weeks View")),
            &QAction::triggered, this, &PlannerPages::todayWeek);
    connect(addButton(bar, QStringLiteral("Button_PrintPlanner"), QStringLiteral("&Print Planner"),
                      QStringLiteral("Print Week View")),
            &QAction::triggered, this, &PlannerPages::printPlanner);
    connect(addButton(bar, QStringLiteral("Button_OpenOutlook"), QStringLiteral("Open OutLook"),
                      QStringLiteral("Open Outlook App")),
            &QAction::triggered, this, &PlannerPages::openOutlook);
    connect(addButton(bar, QStringLiteral("Button_TodayMonth"), QStringLiteral("&Today Month"),
                      QStringLiteral("Months View")),
            &QAction::triggered, this, &PlannerPages::todayMonth);
    connect(addButton(bar, QStringLiteral("Button_PrintCalendar"),
                      QStringLiteral("&Print Calendar"), QStringLiteral("Print Calendar")),
            &QAction::triggered, this, &PlannerPages::printCalendar);

    // The settings have a row of their own: beside the commands they would run past a
    // laptop's width and hide behind the bar's overflow arrow.
    ToolBar_DayView = new QToolBar(page);
    ToolBar_DayView->setObjectName(QStringLiteral("ToolBar_DayView"));
    ToolBar_DayView->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar_DayView->setIconSize(QSize(22, 22));
    bar = ToolBar_DayView;
    auto* daysGroup = new QActionGroup(bar);
    const QList<QPair<int, QString>> days{{1, QStringLiteral("Day View")},
                                          {7, QStringLiteral("Week View")},
                                          {14, QStringLiteral("14 Days")},
                                          {30, QStringLiteral("30 Days")}};
    for (const auto& [count, hint] : days) {
        QAction* action = addButton(bar, QStringLiteral("Button_Days%1").arg(count), QString(),
                                    hint, leafIcon(QString::number(count)));
        action->setCheckable(true);
        // If the view's day count is not one of the four offered, no button in the group starts
        // checked.
        action->setChecked(count == DBPlanner1->dayCount());
        daysGroup->addAction(action);
        // `triggered` is sent for a user's click but not by `setChecked()`, so setting the initial
        // state does not call back into the view. The count is copied into the lambda because the
        // loop variable is gone by the time of the click.
        connect(action, &QAction::triggered, this,
                [this, n = count] { DBPlanner1->setDayCount(n); });
    }

    bar->addSeparator();
    auto* slotGroup = new QActionGroup(bar);
    for (int minutes : {5, 10, 15, 30, 45, 60, 90, 120}) {
        QAction* action = addButton(bar, QStringLiteral("Button_Slot%1").arg(minutes),
                                    QString::number(minutes), QString());
        action->setCheckable(true);
        action->setChecked(minutes == DBPlanner1->slotMinutes());
        slotGroup->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, minutes] { DBPlanner1->setSlotMinutes(minutes); });
    }

    bar->addSeparator();
    auto* hoursGroup = new QActionGroup(bar);
    for (const bool hours24 : {false, true}) {
        QAction* action = addButton(
            bar, hours24 ? QStringLiteral("Button_24Hours") : QStringLiteral("Button_12Hours"),
            QString(), hours24 ? QStringLiteral("24 Hours") : QStringLiteral("12 Hours"),
            leafIcon(hours24 ? QStringLiteral("24") : QStringLiteral("12")));
        action->setCheckable(true);
        action->setChecked(hours24 == DBPlanner1->uses24Hours());
        hoursGroup->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, hours24] { DBPlanner1->set24Hours(hours24); });
    }

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar_DayCalendar);
    layout->addWidget(ToolBar_DayView);
    layout->addWidget(DBPlanner1, 1);
    return page;
}

// One menu serves both views, so every entry is offered in each of them, whichever was clicked.
// The day page owns the menu. Both delete entries run the same slot, since there is one current
// item for the two views.
void PlannerPages::buildMenu()
{
    m_menu = new QMenu(m_dayPage);
    m_menu->setObjectName(QStringLiteral("PopupMenu_Planner"));
    const QList<QPair<QString, void (PlannerPages::*)()>> entries{
        {QStringLiteral("Add to Month Calendar"), &PlannerPages::addToMonthCalendar},
        {QStringLiteral("Add to Day Planner"), &PlannerPages::addToDayPlanner},
        {QStringLiteral("Save Day Planner to HTML"), &PlannerPages::saveDayPlannerHtml},
        {QStringLiteral("Print Day Planner"), &PlannerPages::printDayPlanner},
        {QStringLiteral("Delete Day Planner Item"), &PlannerPages::deleteItem},
        {QStringLiteral("Delete Month Item"), &PlannerPages::deleteItem},
        {QStringLiteral("Print Month"), &PlannerPages::printMonth},
    };
    for (const auto& [caption, operation] : entries) {
        QAction* action = m_menu->addAction(caption);
        action->setObjectName(caption);
        connect(action, &QAction::triggered, this, operation);
    }
    DBPlanner1->setContextMenu(m_menu);
    DBPlannerMonthView1->setContextMenu(m_menu);
}

// Creates the two calendars and the notes memo and puts them into the host's panels. Where the
// host has no such panel, the widget is still created, hidden under one of the pages, because the
// handlers use these members without a null check.
void PlannerPages::mountPickers()
{
    // A panel that already has a layout keeps it and gets the content appended; a second layout on
    // the same widget would be refused by Qt.
    auto mount = [](QWidget* panel, QWidget* content) {
        if (!panel->layout())
            new QVBoxLayout(panel);
        panel->layout()->addWidget(content);
    };

    MonthCalendar1 = new QCalendarWidget;
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    setAccessible(MonthCalendar1, QStringLiteral("Date picker"),
                  QStringLiteral("Shows the chosen day in the day planner"));
    // Weeks start on Monday here as they do in the month view's grid.
    MonthCalendar1->setFirstDayOfWeek(Qt::Monday);
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    if (QWidget* panel = m_host.navigationPanel(PageDayCalendar)) {
        mount(panel, MonthCalendar1);
        // The calendar keeps its natural, square-ish day cells; the rest of the panel is empty.
        if (auto* column = qobject_cast<QBoxLayout*>(panel->layout()))
            column->addStretch(1);
    } else {
        MonthCalendar1->setParent(m_dayPage);
        MonthCalendar1->hide();
    }
    // `selectionChanged` carries no date, so the lambda reads it from the calendar. The signal is
    // also sent when code changes the date, which is why the handler checks `m_syncing`.
    connect(MonthCalendar1, &QCalendarWidget::selectionChanged, this,
            [this] { navigationDateSelected(MonthCalendar1->selectedDate()); });
    connect(MonthCalendar1, &QCalendarWidget::currentPageChanged, this,
            &PlannerPages::navigationMonthChanged);

    Memo_MonthCalendar = new QPlainTextEdit;
    Memo_MonthCalendar->setObjectName(QStringLiteral("Memo_MonthCalendar"));
    setAccessible(Memo_MonthCalendar, QStringLiteral("Item notes"),
                  QStringLiteral("The notes of the item selected in the month calendar"));
    // It shows the selected item's notes; they are changed in the item editor.
    Memo_MonthCalendar->setReadOnly(true);
    if (QWidget* panel = m_host.navigationPanel(PageMonthCalendar)) {
        mount(panel, Memo_MonthCalendar);
    } else {
        Memo_MonthCalendar->setParent(m_monthPage);
        Memo_MonthCalendar->hide();
    }

    // Starts hidden under the day page, which owns it unless a tool panel with the expected
    // caption takes it over.
    PlannerCalendarGroup_Cal = new PlannerCalendarGroup(m_dayPage);
    PlannerCalendarGroup_Cal->hide();
    if (ToolPanelTab* panels = m_host.toolPanels()) {
        const int index = panels->indexOf(kFourMonths);
        if (index >= 0)
            panels->setPanelContent(index, PlannerCalendarGroup_Cal);
    }
    connect(PlannerCalendarGroup_Cal, &PlannerCalendarGroup::dateSelected, this,
            &PlannerPages::fourMonthDateSelected);
    connect(PlannerCalendarGroup_Cal, &PlannerCalendarGroup::monthChanged, this,
            &PlannerPages::fourMonthMonthChanged);
}

// The page and both views must share one clock, or they could disagree about which day is today.
// The dates are moved only after all three have the new one.
void PlannerPages::setClock(PlannerClock clock)
{
    m_clock = clock;
    DBPlanner1->setClock(clock);
    DBPlannerMonthView1->setClock(clock);
    goToToday();
}

void PlannerPages::goToToday()
{
    // Each `setDate()` or `setSelectedDate()` below may signal a change; with the flag set, the
    // handlers return at once. The rollback restores the earlier value on leaving, so a nested use
    // does not clear the flag too soon.
    QScopedValueRollback<bool> syncing(m_syncing, true);
    // Read once, so all four widgets get the same day even if midnight passes during the calls.
    const QDate day = today();
    DBPlanner1->setFirstDay(day);
    DBPlannerMonthView1->setDate(day);
    PlannerCalendarGroup_Cal->setDate(day);
    MonthCalendar1->setSelectedDate(day);
}

void PlannerPages::firstShow()
{
    m_items.reopen();
    PlannerCalendarGroup_Cal->setDate(today());
}

// ---------------------------------------------------------------------------------------------
// Toolbar

QString PlannerPages::plannerHtmlPath()
{
    return ProgramPath(QStringLiteral("DBPlanner.htm"));
}

// A separate file name keeps the menu's export from overwriting the toolbar's.
QString PlannerPages::dayPlannerHtmlPath()
{
    return ProgramPath(QStringLiteral("myHTML.htm"));
}

// Writes the day view with the current `m_htmlOptions` and then opens the result. If writing
// fails, the error is shown, nothing is opened and false is returned; true speaks only for the
// writing, not for the opening.
bool PlannerPages::writeHtml(const QString& path)
{
    CreateFolderPath(ProgramFolder());
    QString error;
    if (!WritePlannerHtml(*DBPlanner1, m_htmlOptions, path, &error)) {
        dialogs().showError(error);
        return false;
    }
    shell().openFile(path);
    return true;
}

void PlannerPages::saveHtml()
{
    writeHtml(plannerHtmlPath());
}

// Moves only the two views. The flag keeps the month view's signal from moving the pickers, which
// stay on the date they show.
void PlannerPages::todayWeek()
{
    QScopedValueRollback<bool> syncing(m_syncing, true);
    DBPlanner1->setFirstDay(today());
    DBPlannerMonthView1->setDate(today());
}

// Unlike `todayWeek()`, this also brings up the month page and moves the pickers.
void PlannerPages::todayMonth()
{
    m_host.ShowPage(PageMonthCalendar);
    goToToday();
}

void PlannerPages::printPlanner()
{
    dialogs().showMessage(kGonePrinting);
    printDayView();
}

void PlannerPages::openOutlook()
{
    // Trimming makes a setting of blanks count as empty.
    const QString client = UserSetting(kMailClientSetting, QString()).trimmed();
    if (client.isEmpty()) {
        // The desktop's own mail and calendar program.
        if (!shell().openUrl(QUrl(QStringLiteral("mailto:"))))
            dialogs().showError(QStringLiteral("Could not open the mail and calendar program."));
        return;
    }
    // Splits at spaces but keeps double-quoted parts whole: `"C:/My Apps/mail.exe" -x` gives the
    // program `C:/My Apps/mail.exe` and the argument `-x`. Without the quotes the program would be
    // cut to `C:/My`.
    QStringList arguments = QProcess::splitCommand(client);
    // If splitting leaves nothing, the whole setting is tried as the program name, so
    // `takeFirst()` is never called on an empty list.
    const QString program = arguments.isEmpty() ? client : arguments.takeFirst();
    if (!shell().startProgram(program, arguments))
        dialogs().showError(QStringLiteral("Could not start \"%1\".").arg(program));
}

void PlannerPages::printCalendar()
{
    dialogs().showMessage(kGonePrinting);
    printMonthView();
}

bool PlannerPages::printDayView()
{
    return PrintAfterDialog(
        [this](QPainter& painter, QPrinter& printer) {
            // The day view may need several pages, so it gets a callback to start the next one.
            // The month view fits on one page and needs none.
            DBPlanner1->print(painter, PageGeometry::of(printer),
                              [&printer] { return printer.newPage(); });
        },
        true);
}

bool PlannerPages::printMonthView()
{
    return PrintAfterDialog(
        [this](QPainter& painter, QPrinter& printer) {
            DBPlannerMonthView1->print(painter, PageGeometry::of(printer));
        },
        true);
}

// ---------------------------------------------------------------------------------------------
// Right-click menu

void PlannerPages::addToMonthCalendar()
{
    DBPlannerMonthView1->addItemOnSelection();
}

void PlannerPages::addToDayPlanner()
{
    DBPlanner1->addToDayPlanner();
}

void PlannerPages::saveDayPlannerHtml()
{
    // The options stay switched for later exports.
    m_htmlOptions = PlannerHtmlOptions::dayPlanner();
    writeHtml(dayPlannerHtmlPath());
}

// Does the same as the toolbar's print button, but brings up the day page first, since the menu
// can also be opened on the month view.
void PlannerPages::printDayPlanner()
{
    m_host.ShowPage(PageDayCalendar);
    dialogs().showMessage(kGonePrinting);
    printDayView();
}

void PlannerPages::deleteItem()
{
    if (!dialogs().askYesNo(kDeleteQuestion))
        return;
    // The row under the shared cursor: the item selected last in either view. Both views
    // reload when it is gone.
    m_items.deleteCurrent();
}

void PlannerPages::printMonth()
{
    m_host.ShowPage(PageMonthCalendar);
    dialogs().showMessage(kGonePrinting);
    printMonthView();
}

// ---------------------------------------------------------------------------------------------
// Date pickers. Moving one picker from code must not run the others' handlers again.

void PlannerPages::navigationDateSelected(const QDate& date)
{
    // The change came from another handler or from `goToToday()`, which moves the remaining
    // widgets itself.
    if (m_syncing)
        return;
    QScopedValueRollback<bool> syncing(m_syncing, true);
    PlannerCalendarGroup_Cal->setDate(date);
    DBPlanner1->setFirstDay(date);
    DBPlannerMonthView1->setDate(date);
}

// The month view goes first because its `setMonth()` also moves the selected day, which the day
// planner then takes over. With 15 March selected, paging to April selects 15 April, and the
// planner starts there.
void PlannerPages::navigationMonthChanged(int year, int month)
{
    if (m_syncing)
        return;
    QScopedValueRollback<bool> syncing(m_syncing, true);
    DBPlannerMonthView1->setMonth(year, month);
    DBPlanner1->setFirstDay(DBPlannerMonthView1->date());
}

// The inner block ends the syncing before the host is called, so handlers set off by the page
// switch run normally.
void PlannerPages::fourMonthDateSelected(const QDate& date)
{
    if (m_syncing)
        return;
    {
        QScopedValueRollback<bool> syncing(m_syncing, true);
        DBPlanner1->setFirstDay(date);
        DBPlannerMonthView1->setDate(date);
        MonthCalendar1->setSelectedDate(date);
    }
    m_host.ShowPage(PageDayCalendar);
    m_host.selectNavigationPanel(PageDayCalendar);
    m_host.markMegaItem(1, 0);
}

// Paging the four months leaves the day planner where it is. `setCurrentPage()` changes the shown
// month but not the selected date, and it sends `currentPageChanged`; without the flag,
// `navigationMonthChanged()` would answer and move the planner.
void PlannerPages::fourMonthMonthChanged(int year, int month)
{
    if (m_syncing)
        return;
    QScopedValueRollback<bool> syncing(m_syncing, true);
    DBPlannerMonthView1->setMonth(year, month);
    MonthCalendar1->setCurrentPage(year, month);
}

// The month view itself is left alone. Without the flag, `setSelectedDate()` would lead through
// `navigationDateSelected()` back to the month view's `setDate()`, which selects a single day and
// would undo a selection of several days made with Shift or a drag.
void PlannerPages::monthDaySelected(const QDate& date)
{
    if (m_syncing)
        return;
    QScopedValueRollback<bool> syncing(m_syncing, true);
    DBPlanner1->setFirstDay(date);
    PlannerCalendarGroup_Cal->setDate(date);
    MonthCalendar1->setSelectedDate(date);
}

// A key that finds no item clears the memo. This covers a click on a day without an item, and also
// an item that has been deleted, as this runs after each change of the items too.
void PlannerPages::monthItemSelected(const QString& key)
{
    const PlannerItem* item = DBPlannerMonthView1->findItem(key);
    Memo_MonthCalendar->setPlainText(item ? item->notes : QString());
}

} // namespace duv
