#pragma once
// The planner's month view (`DBPlannerMonthView1`): six weeks from the Monday on or before the
// first of the month, a week-number column "Wk", the items of each day listed in its cell,
// today marked. A click selects a day (Shift or a drag selects several) and the item under the
// pointer; arrows in the title bar page through the months.
#include "pim/planner/PlannerPeriodModel.h"
#include "services/Printing.h"

#include <QDate>
#include <QMenu>
#include <QHash>
#include <QPointer>
#include <QWidget>

class QMenu;

namespace duv {

class PlannerMonthView : public QWidget
{
    Q_OBJECT
public:
    explicit PlannerMonthView(PlannerItems& items, QWidget* parent = nullptr);

    void setClock(PlannerClock clock);
    // The shared right-click menu; the item or day under the pointer is selected first.
    void setContextMenu(QMenu* menu) { m_menu = menu; }

    // The selected day (the last one clicked or moved to).
    QDate date() const { return m_date; }
    // Selects that one day and shows its month.
    void setDate(const QDate& date);
    int year() const { return m_year; }
    int month() const { return m_month; }
    // Shows a month; the selected day moves to the same day of that month.
    void setMonth(int year, int month);
    // The selected days, first to last.
    QList<QDate> selectedDates() const;
    void selectDates(const QDate& from, const QDate& to);

    // "ddd/mmm/dd/yyyy"
    static QString dateText(const QDate& date);
    static const QStringList& dayNames();   // "Mon" … "Sun"
    static const QStringList& monthNames(); // "Jan" … "Dec"

    const QList<PlannerItem>& items() const { return m_model.items(); }
    const PlannerItem* findItem(const QString& key) const { return m_model.find(key); }
    QString selectedKey() const { return m_selectedKey; }
    // Selects an item (the table's cursor moves to it); an empty key selects none.
    void selectItem(const QString& key);
    // "Add to Month Calendar": an item over the selected days, with empty notes.
    bool addItemOnSelection();
    // Opens the editor on an item and posts what the user confirmed.
    bool editItem(const QString& key);

    // The hover balloon's text of an item (lines end in "\n").
    static QString balloonText(const PlannerItem& item);

    // The Monday the six shown weeks start on.
    QDate gridStart() const;
    // Where a day's cell and an item's line in it are, in widget coordinates.
    QRect dayRect(const QDate& date) const;
    QRect itemRect(const QString& key, const QDate& date) const;

    // The month as shown, on one page.
    void print(QPainter& painter, const PageGeometry& page) const;

Q_SIGNALS:
    // The user selected a day.
    void daySelected(const QDate& date);
    // The user selected an item, or a day without one (empty key).
    void itemSelected(const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // One item line in a day's cell.
    struct Line
    {
        QDate date;
        int item = -1; // -1: the "+n more" line
        QRect rect;
        int more = 0; // items left out, on the "+n more" line
    };

    void reload();
    QRect cellRect(const QRect& area, int index) const;
    QList<Line> lines(const QRect& area) const;
    void paintMonth(QPainter& painter, const QRect& area) const;
    QDate dateAt(const QPoint& pos) const;
    int itemAt(const QPoint& pos, QDate* date = nullptr) const;
    QRect previousArrow() const;
    QRect nextArrow() const;
    void pick(const QDate& date, bool extend);
    QDateTime now() const { return m_clock(); }

    PlannerPeriodModel m_model;
    PlannerClock m_clock;
    QPointer<QMenu> m_menu;
    int m_year = 0;
    int m_month = 0;
    QDate m_date;
    QDate m_anchor;
    QString m_selectedKey;
    bool m_dragging = false;
    QHash<QDate, QList<int>> m_byDay; // items of each shown day, by start
};

} // namespace duv
