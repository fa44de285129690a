#pragma once
// The planner's alarms: while the program runs, each item whose reminder is on raises its
// reminder message ("You have a message waiting" unless the item editor changed it) when its
// start time comes - an information box, and a desktop notification so the alarm is seen when
// the window is hidden.
#include "pim/planner/PlannerItems.h"

#include <QDateTime>
#include <QObject>
#include <functional>

class QTimer;

namespace duv {

class PlannerAlarms : public QObject
{
    Q_OBJECT
public:
    // Alarms start counting from the clock's time now: items that started before the program
    // ran ring no more.
    explicit PlannerAlarms(PlannerItems& items, QObject* parent = nullptr);

    // The time source; tests set their own clock. Resets the starting point to its now.
    void setClock(std::function<QDateTime()> clock);
    // Rings every item whose start lies after the last check and not after now, then waits
    // for the next one. Runs by itself on a timer.
    void check();

Q_SIGNALS:
    // An item's alarm rang (after its box was closed).
    void rang(const PlannerItem& item);

private:
    void schedule();
    void notifyDesktop(const PlannerItem& item);

    PlannerItems& m_items;
    std::function<QDateTime()> m_clock;
    QDateTime m_checked; // alarms up to this time have rung
    QTimer* m_timer;
};

} // namespace duv
