#pragma once
// What comes due for the vehicles: premium due dates and next service dates, read in the form
// the page's date pickers write ("Aug, 13, 2013").
#include <QDate>
#include <QList>
#include <QString>

namespace duv {

class GridTable;

struct DueItem
{
    QDate date;       // invalid for a date nobody could read
    QString vehicle;  // year, make and model
    QString what;     // "Premium due" or "Next service"
    QString cellText; // the date as the record holds it

    // The line the page lists it as.
    QString text(const QDate& today) const;
};

// A date as the pickers write it, English month names; invalid when it is not one.
QDate ParsePickerDate(const QString& text);

// The premium and service dates overdue or within `days` of today, soonest first, then each
// date that cannot be read, once.
QList<DueItem> ComingDue(const GridTable& cars, const QDate& today, int days = 30);

} // namespace duv
