#include "platform/WindowsDate.h"

#include <cmath>

namespace duv {

namespace {

const QDate kDayZero(1899, 12, 30);
constexpr qint64 kMsecsPerDay = 86400000;
// Beyond this many days either way QDate still counts, and no real date lies there.
constexpr double kMaxDays = 1e7;

} // namespace

QDateTime WindowsDateTime(double days)
{
    if (!std::isfinite(days) || std::fabs(days) > kMaxDays)
        return {};
    // Before the day zero the fraction still counts forward from midnight: -1.25 is
    // 29 December 1899, 6:00.
    const double whole = std::trunc(days);
    qint64 msecs = qint64(std::llround(std::fabs(days - whole) * kMsecsPerDay));
    msecs = std::min(msecs, kMsecsPerDay - 1);
    return QDateTime(kDayZero.addDays(qint64(whole)), QTime::fromMSecsSinceStartOfDay(int(msecs)),
                     Qt::UTC);
}

double WindowsDays(const QDateTime& when)
{
    if (!when.isValid())
        return 0;
    const double whole = double(kDayZero.daysTo(when.date()));
    const double fraction = double(when.time().msecsSinceStartOfDay()) / kMsecsPerDay;
    return whole < 0 ? whole - fraction : whole + fraction;
}

} // namespace duv
