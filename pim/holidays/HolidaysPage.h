#pragma once
// The "Holidays" page: the holidays and observances of one year, read from the ready-made
// year file "Holidays/<year>.csv" (the page never writes it). Rows are coloured by holiday
// type and filtered by a search text; the page finds the next holiday after today, marks
// today's row, and links a month calendar to the list.
#include <QDate>
#include <QWidget>

class QAction;
class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTimeEdit;

namespace duv {

class GridTable;
class StringGrid;

class HolidaysPage : public QWidget
{
    Q_OBJECT
public:
    // The columns of a year file.
    enum Column { ColWeekday, ColDate, ColName, ColType, ColWhere, ColumnCount };

    // The years of the year list, and the year the page starts with.
    static constexpr int kFirstYear = 2022;
    static constexpr int kLastYear = 2050;
    static constexpr int kStartYear = 2025;

    // holidays is the main window's table; the page loads the start year into it at once.
    explicit HolidaysPage(GridTable& holidays, QWidget* parent = nullptr);
    ~HolidaysPage() override;

    // The date the page counts from: the clock's date unless one was set (an invalid date
    // returns to the clock).
    QDate today() const;
    void setToday(const QDate& date);
    // The year the list shows; 0 while no year file has been loaded.
    int shownYear() const { return m_year; }
    QMenu* contextMenu() const { return PopupMenu_Holidays; }

    // The date a date cell ("25-Dec") names in the given year; invalid when it names none.
    static QDate holidayDate(const QString& cell, int year);
    // The row colour of a holiday type; white when the type names no known kind.
    static QColor typeColour(const QString& type);

    // The user operations, named after what the user does.
    // Loads a year file into the list; false (and the list unchanged) when it cannot.
    bool loadYear(int year);
    void chooseYear(int year);
    void filterHolidays();
    void selectTodayRow();
    void showNextHoliday(int year);
    void showHolidayDetails(int row);
    void showClickedHoliday(int row);
    void showCurrentNameAndType();
    void showCalendarDate(const QDate& date);
    void selectCalendarDate(const QDate& date);
    void printHolidayYear();
    // What showing the page does: back to the current year and today.
    void showCurrentYear();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage();
    QWidget* buildSideColumn();
    void buildPopupMenu();
    void wireEvents();
    void startUp();
    // Puts a year into the year list's text: its entry, or none when the list lacks it.
    void setListYear(int year);
    // Moves the calendar to a date for the page's own reasons: the caption below it follows,
    // but the date is not picked as the user's.
    void moveCalendar(const QDate& date);
    void scrollRowNearTop(int row);
    // Widens the type column to the widest type of the list (never below its designed width).
    void fitTypeColumn();

    GridTable& m_holidays;
    QDate m_today;
    int m_year = 0;
    int m_listYear = 0;
    bool m_movingCalendar = false;

    // Designer names where the design gives them, plain names otherwise.
    QLabel* Label_HolidayCaption = nullptr;     // upper caption
    QLabel* Label_HolidayDateCaption = nullptr; // lower caption
    QLineEdit* Edit_HolidaySearch = nullptr;
    StringGrid* StringGrid1_holidays = nullptr;
    QComboBox* cbHolidayYear = nullptr;
    QCalendarWidget* MonthCalendar_Holidays = nullptr;
    QLabel* Label_CalendarToday = nullptr;
    QLabel* Label_NextHoliday = nullptr;
    QLabel* Label_DaysLeft = nullptr;
    QPlainTextEdit* Memo_HolidayDetails = nullptr;
    QTimeEdit* TimePicker_CurrentTime = nullptr;
    QMenu* PopupMenu_Holidays = nullptr;
    QAction* PrintHolidayYear1 = nullptr;
};

} // namespace duv
