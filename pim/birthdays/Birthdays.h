#pragma once
// The birthday table's dates read back as dates: the birthdays coming up, today's, and the
// yearly events a phone or desktop calendar can remind of. The table keeps each date as the
// text the date picker wrote ("Monday,May,01,2000"); nothing here changes a cell, and the
// "Age:" column stays the free text the user typed.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace duv {

class GridTable;
struct PlannerItem;

// The columns of "BirthDay.csv".
enum BirthdayColumn {
    BirthName,
    BirthDate,
    BirthTime,
    BirthAge,
    BirthImage,
    BirthNotes,
    BirthColumnCount
};

// The picker's format, "dddd,mmmm,dd,yyyy", written with English day and month names.
inline const QString kBirthDateFormat = QStringLiteral("dddd,MMMM,dd,yyyy");
QString FormatBirthDate(const QDate& date);
// A date in that format; invalid when the text is none. The day's name is not checked, and
// month names of this computer's language are accepted too (files from a Windows in another
// language).
QDate ParseBirthDate(const QString& text);
// The birthday in that year; a 29 February birthday falls on 28 February in other years.
QDate BirthdayInYear(const QDate& birth, int year);

struct UpcomingBirthday
{
    int row = 0;
    QString name;
    QDate date;   // the coming birthday; invalid when the stored date is not understood
    int days = 0; // from today
    int turns = 0;

    // "Ann: Friday, May 3 - in 2 days, turns 31" or "Ann: date not understood".
    QString text() const;
};

// The birthdays of today and the next `days` days, soonest first (then by name), followed once
// by each birthday whose stored date is not understood. Empty dates are no birthdays yet;
// people not born by then are left out.
QList<UpcomingBirthday> UpcomingBirthdays(const GridTable& table, const QDate& today,
                                          int days = 30);
// "Today: Ann turns 31", one line per birthday on the day.
QStringList TodaysBirthdayNotices(const GridTable& table, const QDate& today);
// One yearly all-day event per birthday with a date understood, keyed by name and date so a
// calendar that imports the file again updates its events.
QList<PlannerItem> BirthdayEvents(const GridTable& table);

// "Export birthdays to iCalendar (.ics)…": asks for the file and writes the events.
void ExportBirthdaysICalendar(const GridTable& table);

} // namespace duv
