#pragma once
// The planner's two pages and the date pickers that keep them on the same date:
// - "Day Calendar": the toolbar and the day view `DBPlanner1`;
// - "Month Calendar": the month view `DBPlannerMonthView1`;
// - `MonthCalendar1` in the navigation bar's "Day Calendar" panel, the memo showing the
//   selected month item's notes in its "Month Calendar" panel;
// - `PlannerCalendarGroup_Cal`, the content of the side tool panel "4 Months Calendar:";
// - the right-click menu both views share.
// The HTML pages are written into the program folder and opened with their associated program.
#include "pim/planner/PlannerHtml.h"
#include "pim/planner/PlannerPeriodModel.h"

#include <QObject>

class QCalendarWidget;
class QMenu;
class QPlainTextEdit;
class QToolBar;
class QWidget;

namespace duv {

class PageHost;
class PlannerCalendarGroup;
class PlannerDayView;
class PlannerMonthView;

class PlannerPages : public QObject
{
    Q_OBJECT
public:
    // Builds the pages and puts the pickers and the memo into the host's panels. The pages
    // belong to whoever shows them (the main window's page control).
    PlannerPages(PlannerItems& items, PageHost& host, QObject* parent = nullptr);

    QWidget* dayPage() const { return m_dayPage; }
    QWidget* monthPage() const { return m_monthPage; }
    PlannerDayView* dayView() const { return DBPlanner1; }
    PlannerMonthView* monthView() const { return DBPlannerMonthView1; }
    QCalendarWidget* navigationCalendar() const { return MonthCalendar1; }
    PlannerCalendarGroup* fourMonthCalendar() const { return PlannerCalendarGroup_Cal; }
    QPlainTextEdit* monthMemo() const { return Memo_MonthCalendar; }
    // The commands, and below them the view's settings (days, slot length, 12/24 hours).
    QList<QToolBar*> toolBars() const { return {ToolBar_DayCalendar, ToolBar_DayView}; }
    // The right-click menu of both views; other planner commands may be added to it.
    QMenu* contextMenu() const { return m_menu; }

    // Where "today" comes from (the real clock unless a test fixes it).
    void setClock(PlannerClock clock);
    // When the main window is first shown: the views reread the table and the four-month
    // calendar goes to today.
    void firstShow();

    // The HTML pages, in the program folder.
    static QString plannerHtmlPath();    // "DBPlanner.htm"
    static QString dayPlannerHtmlPath(); // "myHTML.htm"
    const PlannerHtmlOptions& htmlOptions() const { return m_htmlOptions; }

    // Toolbar.
    void saveHtml();
    void todayWeek();
    void todayMonth();
    void printPlanner();
    void openOutlook();
    void printCalendar();

    // Right-click menu.
    void addToMonthCalendar();
    void addToDayPlanner();
    void saveDayPlannerHtml();
    void printDayPlanner();
    void deleteItem(); // "Delete Day Planner Item" and "Delete Month Item"
    void printMonth();

    // Date pickers.
    void navigationDateSelected(const QDate& date);
    void navigationMonthChanged(int year, int month);
    void fourMonthDateSelected(const QDate& date);
    void fourMonthMonthChanged(int year, int month);
    void monthDaySelected(const QDate& date);
    void monthItemSelected(const QString& key);

private:
    QWidget* buildDayPage();
    void buildMenu();
    void mountPickers();
    QDate today() const { return m_clock().date(); }
    // The views and all three pickers to today.
    void goToToday();
    bool writeHtml(const QString& path);
    bool printDayView();
    bool printMonthView();

    PlannerItems& m_items;
    PageHost& m_host;
    PlannerClock m_clock;
    PlannerHtmlOptions m_htmlOptions;
    bool m_syncing = false;

    QWidget* m_dayPage = nullptr;
    QWidget* m_monthPage = nullptr;
    QMenu* m_menu = nullptr;
    QToolBar* ToolBar_DayCalendar = nullptr;
    QToolBar* ToolBar_DayView = nullptr;
    PlannerDayView* DBPlanner1 = nullptr;
    PlannerMonthView* DBPlannerMonthView1 = nullptr;
    QCalendarWidget* MonthCalendar1 = nullptr;
    PlannerCalendarGroup* PlannerCalendarGroup_Cal = nullptr;
    QPlainTextEdit* Memo_MonthCalendar = nullptr;
};

} // namespace duv
