#pragma once
// The planner's items as iCalendar (RFC 5545) events, so they can go to and come from any
// other calendar program. Only what the planner stores travels: UID (the key), DTSTART,
// DTEND, SUMMARY and DESCRIPTION; and, for items that have them, whole days as DATE values and
// the recurrence as an RRULE.
#include "pim/planner/PlannerItems.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QWidget;

namespace duv {

// A calendar with one VEVENT per item; times are written as floating local times.
QByteArray WriteICalendar(const QList<PlannerItem>& items, const QDateTime& stamp);

// The events of a calendar as items. Keys: a UID in the planner's own key form is kept; any
// other UID is turned into a key of that form that is always the same for that UID, so a
// calendar imported twice updates its items instead of adding them again. Events without a
// start are skipped. nullopt (error set) when the bytes are not a calendar.
std::optional<QList<PlannerItem>> ReadICalendar(const QByteArray& bytes, QString* error);

// Asks where to save the items as an iCalendar file (title heads the save dialog) and writes
// them there. The path written, or empty when the user cancelled or the write failed (the error
// was shown).
QString SaveICalendarAs(const QString& title, const QList<PlannerItem>& items);

// The planner menu's "Export to iCalendar (.ics)…" and "Import iCalendar (.ics)…".
void ExportPlannerICalendar(PlannerItems& items);
void ImportPlannerICalendar(PlannerItems& items);

} // namespace duv
