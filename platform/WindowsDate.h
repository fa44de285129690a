#pragma once
// Windows keeps a date-time as a count of days since 30 December 1899, the fraction being the
// time of day (the to-do file and Access databases both store it so).
#include <QDateTime>

namespace duv {

// The wall-clock date-time of a day count, in UTC so no zone shifts it; invalid for a count
// that is no date.
QDateTime WindowsDateTime(double days);
// The day count of a date-time's wall clock; 0 for an invalid one.
double WindowsDays(const QDateTime& when);

} // namespace duv
