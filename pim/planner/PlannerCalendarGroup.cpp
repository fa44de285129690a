/*
 * Keeps four stacked calendars on consecutive months and reports the days picked and the months
 * paged to. Setting a date, picking and paging all end in showFrom, which places the calendars
 * from m_first on. The calendars also emit signals when code changes them, so m_updating marks
 * that time and the slots ignore what arrives meanwhile.
 */
#include "pim/planner/PlannerCalendarGroup.h"

#include "platform/Accessible.h"

#include <QCalendarWidget>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace duv {

PlannerCalendarGroup::PlannerCalendarGroup(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PlannerCalendarGroup_Cal"));
    setAccessible(this, QStringLiteral("Calendars"),
                  QStringLiteral("Four months; a day chosen shows in the day planner"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    for (int i = 0; i < 4; ++i) {
        auto* calendar = new QCalendarWidget(this);
        calendar->setObjectName(objectName() + QString::number(i + 1));
        calendar->setFirstDayOfWeek(Qt::Monday);
        calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar->setGridVisible(false);
        layout->addWidget(calendar);
        m_calendars << calendar;
        connect(calendar, &QCalendarWidget::currentPageChanged, this,
                [this, i](int year, int month) { paged(i, year, month); });
        connect(calendar, &QCalendarWidget::clicked, this, &PlannerCalendarGroup::picked);
        connect(calendar, &QCalendarWidget::activated, this, &PlannerCalendarGroup::picked);
    }
    setDate(QDate::currentDate());
}

void PlannerCalendarGroup::showFrom(const QDate& first)
{
    QScopedValueRollback<bool> updating(m_updating, true);
    m_first = QDate(first.year(), first.month(), 1);
    for (int i = 0; i < m_calendars.size(); ++i) {
        const QDate shown = m_first.addMonths(i);
        // Selecting a date pages the calendar to it; the page is set afterwards.
        m_calendars[i]->setSelectedDate(m_date);
        m_calendars[i]->setCurrentPage(shown.year(), shown.month());
    }
}

void PlannerCalendarGroup::setDate(const QDate& date)
{
    if (!date.isValid())
        return;
    m_date = date;
    const QDate first(date.year(), date.month(), 1);
    // A date within the four shown months moves nothing: with March to June shown, May 10 keeps
    // March first, while July 1 makes July the first month.
    const bool shown = m_first.isValid() && first >= m_first && first < m_first.addMonths(4);
    showFrom(shown ? m_first : first);
}

void PlannerCalendarGroup::paged(int index, int year, int month)
{
    if (m_updating)
        return;
    // Counts back from the calendar that was paged: the third one (index 2) turned to May puts
    // March first.
    showFrom(QDate(year, month, 1).addMonths(-index));
    Q_EMIT monthChanged(m_first.year(), m_first.month());
}

void PlannerCalendarGroup::picked(const QDate& date)
{
    if (m_updating)
        return;
    // Done before the signal, so that listeners find selectedDate() already changed.
    setDate(date);
    Q_EMIT dateSelected(date);
}

} // namespace duv
