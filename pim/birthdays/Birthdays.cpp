/*
 * Turns the text dates of the birthday table into real dates and derives a list of coming
 * birthdays, notices for today and yearly calendar events from them. ParseBirthDate is the gate
 * for these results: a date it cannot read marks a row as not understood in the list and leaves it
 * out of the notices and events. TodaysBirthdayNotices is UpcomingBirthdays with a span of zero
 * days, and ExportBirthdaysICalendar saves what BirthdayEvents builds. Row 0 is the header, so the
 * loops start at row 1.
 */
#include "pim/birthdays/Birthdays.h"

#include "pim/planner/PlannerICal.h"
#include "pim/planner/PlannerItems.h"
#include "platform/Dialogs.h"
#include "store/GridTable.h"

#include <QHash>
#include <QLocale>
#include <QUuid>
#include <algorithm>

namespace duv {

namespace {

// Gives 1 to 12, or 0 for an unknown name, since QHash::value falls back to a default int. Keys
// are lower case in full and short form, so "December" and "dec" both give 12. English goes in
// second and wins where a system name is spelled the same.
int monthOf(const QString& name)
{
    // Looked up for every row of the table: the names are gathered once.
    static const QHash<QString, int> months = [] {
        QHash<QString, int> names;
        for (const QLocale& locale : {QLocale::system(), QLocale(QLocale::English)})
            for (int month = 1; month <= 12; ++month) {
                names.insert(locale.monthName(month).toLower(), month);
                names.insert(locale.monthName(month, QLocale::ShortFormat).toLower(), month);
            }
        return names;
    }();
    return months.value(name.toLower());
}

} // namespace

QString FormatBirthDate(const QDate& date)
{
    return QLocale(QLocale::English).toString(date, kBirthDateFormat);
}

// "Monday,May,01,2000" splits into four parts; the first is skipped and the rest give 1 May 2000.
// A day the month lacks, such as 31 April, passes the checks but makes an invalid QDate, so
// callers need only test isValid.
QDate ParseBirthDate(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return {};
    const int month = monthOf(parts.at(1).trimmed());
    bool dayOk = false;
    bool yearOk = false;
    const int day = parts.at(2).trimmed().toInt(&dayOk);
    const int year = parts.at(3).trimmed().toInt(&yearOk);
    if (month == 0 || !dayOk || !yearOk || year < 1)
        return {};
    return QDate(year, month, day);
}

QDate BirthdayInYear(const QDate& birth, int year)
{
    // 29 February 2000 gives 28 February for 2023 but stays on the 29th for 2024; a 29 February
    // 2023 would be an invalid date.
    if (birth.month() == 2 && birth.day() == 29 && !QDate::isLeapYear(year))
        return QDate(year, 2, 28);
    return QDate(year, birth.month(), birth.day());
}

QString UpcomingBirthday::text() const
{
    if (!date.isValid())
        return name + QStringLiteral(": date not understood");
    const QString when = days == 0   ? QStringLiteral("today")
                         : days == 1 ? QStringLiteral("in 1 day")
                                     : QStringLiteral("in %1 days").arg(days);
    return QStringLiteral("%1: %2 - %3, turns %4")
        .arg(name, QLocale(QLocale::English).toString(date, QStringLiteral("dddd, MMMM d")), when)
        .arg(turns);
}

QList<UpcomingBirthday> UpcomingBirthdays(const GridTable& table, const QDate& today, int days)
{
    QList<UpcomingBirthday> coming;
    QList<UpcomingBirthday> unreadable;
    for (int row = 1; row < table.rowCount(); ++row) {
        const QString text = table.cell(row, BirthDate).trimmed();
        if (text.isEmpty())
            continue;
        UpcomingBirthday entry;
        entry.row = row;
        entry.name = table.cell(row, BirthName);
        const QDate birth = ParseBirthDate(text);
        if (!birth.isValid()) {
            unreadable << entry;
            continue;
        }
        // With today 20 December 2024 and a birth on 5 January 1990, this year's birthday has
        // passed, so next is 5 January 2025: 16 days away, turning 35.
        QDate next = BirthdayInYear(birth, today.year());
        if (next < today)
            next = BirthdayInYear(birth, today.year() + 1);
        entry.date = next;
        entry.days = int(today.daysTo(next));
        entry.turns = next.year() - birth.year();
        // A birth date later than the coming birthday belongs to someone not yet born; one that
        // falls exactly on it stays in, with turns 0.
        if (entry.days <= days && birth <= next)
            coming << entry;
    }
    // The stable sort keeps rows with equal days and names in table order.
    std::stable_sort(coming.begin(), coming.end(),
                     [](const UpcomingBirthday& a, const UpcomingBirthday& b) {
                         if (a.days != b.days)
                             return a.days < b.days;
                         return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
                     });
    return coming + unreadable;
}

QStringList TodaysBirthdayNotices(const GridTable& table, const QDate& today)
{
    QStringList notices;
    // Unreadable rows come back whatever the span, so the date is tested before a notice is made.
    for (const UpcomingBirthday& entry : UpcomingBirthdays(table, today, 0))
        if (entry.date.isValid())
            notices << QStringLiteral("Today: %1 turns %2").arg(entry.name).arg(entry.turns);
    return notices;
}

QList<PlannerItem> BirthdayEvents(const GridTable& table)
{
    // Name-based keys: the same person and date give the same event in every export.
    static const QUuid space(QStringLiteral("{3f0a6c52-8d3e-4a8b-9b51-5d0c2f1e7a41}"));
    QList<PlannerItem> events;
    for (int row = 1; row < table.rowCount(); ++row) {
        const QString dateText = table.cell(row, BirthDate).trimmed();
        const QDate birth = ParseBirthDate(dateText);
        if (!birth.isValid())
            continue;
        const QString name = table.cell(row, BirthName);
        PlannerItem event;
        // The key is a hash of the name and the date text as stored: changing either gives a new
        // key, while changed notes keep the old one.
        event.key = QUuid::createUuidV5(space, name + QLatin1Char('|') + dateText)
                        .toString(QUuid::WithBraces)
                        .toUpper();
        event.start = QDateTime(birth, QTime(0, 0));
        event.end = event.start.addDays(1);
        event.allDay = true;
        event.recurrence = PlannerItem::Recurrence::Yearly;
        event.subject = QStringLiteral("Birthday: ") + name;
        event.notes = table.cell(row, BirthNotes);
        events << event;
    }
    return events;
}

void ExportBirthdaysICalendar(const GridTable& table)
{
    const QList<PlannerItem> events = BirthdayEvents(table);
    if (events.isEmpty()) {
        dialogs().showMessage(QStringLiteral("No birthday has a date to export."));
        return;
    }
    const QString path = SaveICalendarAs(QStringLiteral("Export birthdays to iCalendar"), events);
    if (path.isEmpty())
        return;
    dialogs().showMessage(
        QStringLiteral("%1 birthday(s) saved as iCalendar: %2").arg(events.size()).arg(path));
}

} // namespace duv
