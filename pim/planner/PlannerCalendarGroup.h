#pragma once
// The side tool panel's "4 Months Calendar:" (`PlannerCalendarGroup_Cal`): four month
// calendars stacked, showing four consecutive months. Paging any of them pages all four.
#include <QDate>
#include <QList>
#include <QWidget>

class QCalendarWidget;

namespace duv {

class PlannerCalendarGroup : public QWidget
{
    Q_OBJECT
public:
    explicit PlannerCalendarGroup(QWidget* parent = nullptr);

    QDate selectedDate() const { return m_date; }
    // Selects the date; the first calendar shows its month unless one of the four already does.
    void setDate(const QDate& date);
    // The first calendar's month.
    int year() const { return m_first.year(); }
    int month() const { return m_first.month(); }
    QCalendarWidget* calendar(int index) const { return m_calendars.value(index); }

Q_SIGNALS:
    // The user selected a day.
    void dateSelected(const QDate& date);
    // The user paged to another month; the first calendar's month and year.
    void monthChanged(int year, int month);

private:
    void showFrom(const QDate& first);
    void paged(int index, int year, int month);
    void picked(const QDate& date);

    QList<QCalendarWidget*> m_calendars;
    QDate m_first; // the first of the first calendar's month
    QDate m_date;
    bool m_updating = false;
};

} // namespace duv
