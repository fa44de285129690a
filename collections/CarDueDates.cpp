/*
 * Picks the premium and next service dates out of the vehicle table and turns them into reminder
 * lines. ComingDue walks the data rows, has ParsePickerDate read each filled cell, and keeps
 * unreadable texts apart from the dates within reach. The caller passes today to both ComingDue
 * and DueItem::text, so selection and wording can rest on the same day.
 */
#include "collections/CarDueDates.h"

#include "store/GridTable.h"

#include <QLocale>
#include <algorithm>

namespace duv {

namespace {
enum { ColYear = 0, ColMake = 3, ColModel = 5, ColPremiumDue = 14, ColNextService = 34 };
}

QDate ParsePickerDate(const QString& text)
{
    // English whatever the system language. "Aug, 13, 2013" fits the first format; "Aug, 3, 2013"
    // needs the second.
    static const QLocale english(QLocale::English);
    const QString trimmed = text.trimmed();
    for (const QString& format :
         {QStringLiteral("MMM, dd, yyyy"), QStringLiteral("MMM, d, yyyy")}) {
        const QDate date = english.toDate(trimmed, format);
        if (date.isValid())
            return date;
    }
    return {};
}

QString DueItem::text(const QDate& today) const
{
    if (!date.isValid())
        return QStringLiteral("%1: %2 date not understood (\"%3\")").arg(vehicle, what, cellText);
    const qint64 days = today.daysTo(date);
    const QString when = days < 0    ? QStringLiteral("overdue")
                         : days == 0 ? QStringLiteral("today")
                                     : QStringLiteral("in %1 days").arg(days);
    return QStringLiteral("%1 - %2: %3 (%4)").arg(cellText.trimmed(), vehicle, what, when);
}

QList<DueItem> ComingDue(const GridTable& cars, const QDate& today, int days)
{
    QList<DueItem> due;
    QList<DueItem> unreadable;
    const QDate last = today.addDays(days);
    for (int r = 1; r < cars.rowCount(); ++r) {
        const QString vehicle =
            QStringList{cars.cell(r, ColYear), cars.cell(r, ColMake), cars.cell(r, ColModel)}
                .join(QLatin1Char(' '))
                .simplified();
        const std::pair<int, const char*> dates[] = {{ColPremiumDue, "Premium due"},
                                                     {ColNextService, "Next service"}};
        for (const auto& [column, what] : dates) {
            const QString cell = cars.cell(r, column);
            if (cell.trimmed().isEmpty())
                continue;
            const QDate date = ParsePickerDate(cell);
            DueItem item{date, vehicle, QLatin1String(what), cell};
            // There is no lower bound, so a date long past stays in as overdue. With today 1
            // August and 30 days, 31 August is in and 1 September is out.
            if (!date.isValid())
                unreadable << item;
            else if (date <= last)
                due << item;
        }
    }
    // Equal dates keep their table order, premium before service within a row.
    std::stable_sort(due.begin(), due.end(),
                     [](const DueItem& a, const DueItem& b) { return a.date < b.date; });
    return due + unreadable;
}

} // namespace duv
