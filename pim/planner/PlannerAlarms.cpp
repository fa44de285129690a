#include "pim/planner/PlannerAlarms.h"

#include "platform/DesktopNotification.h"
#include "platform/Dialogs.h"

#include <QTimer>

namespace duv {

namespace {

// The timer never waits longer than this, so a changed clock or a sleeping machine is
// noticed soon after.
constexpr qint64 kLongestWaitMs = 60 * 1000;

} // namespace

PlannerAlarms::PlannerAlarms(PlannerItems& items, QObject* parent)
    : QObject(parent), m_items(items), m_clock([] { return QDateTime::currentDateTime(); }),
      m_timer(new QTimer(this))
{
    m_checked = m_clock();
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &PlannerAlarms::check);
    // A new or moved item may ring sooner than the one waited for.
    connect(&m_items, &PlannerItems::itemsChanged, this, &PlannerAlarms::schedule);
    schedule();
}

void PlannerAlarms::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    m_checked = m_clock();
    schedule();
}

void PlannerAlarms::check()
{
    const QDateTime now = m_clock();
    QList<PlannerItem> due;
    if (now > m_checked) {
        // Items starting in (m_checked, now]: the query takes [from, to) overlaps, so filter.
        for (const PlannerItem& item : m_items.items(m_checked, now.addSecs(1)))
            if (item.start > m_checked && item.start <= now && item.alarmActive)
                due << item;
        m_checked = now;
    }
    for (const PlannerItem& item : due) {
        notifyDesktop(item);
        dialogs().showMessage(item.alarmMessage);
        Q_EMIT rang(item);
    }
    schedule();
}

void PlannerAlarms::schedule()
{
    const QDateTime now = m_clock();
    qint64 wait = kLongestWaitMs;
    const QList<PlannerItem> next = m_items.items(now, now.addMSecs(kLongestWaitMs));
    for (const PlannerItem& item : next)
        if (item.start > m_checked)
            wait = std::min(wait, std::max<qint64>(0, now.msecsTo(item.start)));
    m_timer->start(int(wait));
}

void PlannerAlarms::notifyDesktop(const PlannerItem& item)
{
    NotifyDesktop(QStringLiteral("appointment-soon"), item.alarmMessage,
                  item.subject + QStringLiteral(" - ") +
                      item.start.toString(QStringLiteral("hh:mm AP")));
}

} // namespace duv
