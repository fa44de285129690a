#pragma once
// The planner's day view (`DBPlanner1`): a time-slot grid over 1, 7, 14 or 30 consecutive days.
// Day captions on top, the time sidebar on the left (occupied slots marked, the current time
// drawn as a line), each day's completion in the footer. Items are painted over their slots,
// side by side where they overlap; they are dragged to move, dragged at an edge to resize, and
// every such change is written to the table at once.
//
// Slots are selected with the mouse or the keyboard; Ctrl adds further ranges. Insert creates
// an item over the selection, a typed character on empty slots creates one whose notes start
// with that character, Delete removes the selected item; each new item opens the editor.
#include "pim/planner/PlannerPeriodModel.h"
#include "services/Printing.h"

#include <QAbstractScrollArea>
#include <QDate>
#include <QMenu>
#include <QPointer>

class QMenu;
class QTimer;

namespace duv {

class PlannerDayView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // A run of slots in one shown day, first to last inclusive.
    struct SlotRange
    {
        int day = 0;
        int first = 0;
        int last = 0;
        bool operator==(const SlotRange&) const = default;
    };

    explicit PlannerDayView(PlannerItems& items, QWidget* parent = nullptr);

    void setClock(PlannerClock clock);
    // The shared right-click menu; the item or slot under the pointer is selected first.
    void setContextMenu(QMenu* menu) { m_menu = menu; }

    QDate firstDay() const { return m_firstDay; }
    void setFirstDay(const QDate& day);
    int dayCount() const { return m_days; }
    void setDayCount(int days);
    int slotMinutes() const { return m_slotMinutes; }
    void setSlotMinutes(int minutes);
    bool uses24Hours() const { return m_24Hours; }
    void set24Hours(bool on);

    int slotCount() const { return 24 * 60 / m_slotMinutes; }
    // "ddd, mmm dd, yyyy"
    static QString dayCaption(const QDate& day);
    // The caption painted over a shown day: the longest form of its date that fits the
    // column, from dayCaption down to the day of the month.
    QString headerCaption(int day) const;
    int dayColumnWidth() const;
    // The sidebar's label of a slot: "h:mm AM" with 12-hour labels, "HH:mm" with 24-hour ones.
    QString slotLabel(int slot) const;
    QDateTime slotStart(int day, int slot) const;
    // The items of the shown days, ordered by start.
    const QList<PlannerItem>& items() const { return m_model.items(); }
    // Each day's completion: the share of the day's items that have ended by now.
    int completion(int day) const;

    SlotRange selection() const { return m_selection; }
    void setSelection(const SlotRange& range);
    // The ranges gathered with Ctrl, the current one included; empty without Ctrl.
    QList<SlotRange> selectedRanges() const { return m_ranges; }
    QString selectedKey() const { return m_selectedKey; }
    void selectItem(const QString& key);

    // The user operations.
    // Insert: a new item over the selection, posted, then the editor on it.
    void insertAtSelection();
    // A typed character on empty selected slots: a new item whose notes start with it.
    bool insertTyped(const QString& character);
    // "Add to Day Planner": an item for each Ctrl range (the ranges are then cleared), or one
    // over the selection when there are none. No editor.
    void addToDayPlanner();
    // Opens the editor on an item and posts what the user confirmed.
    bool editItem(const QString& key);
    // Delete: the selected item goes at once, without a question.
    void deleteSelectedItem();

    // The hover balloon's texts of an item (lines of the text end in "\r\n").
    static QString balloonText(const PlannerItem& item);

    // Where a slot and an item are on screen, in viewport coordinates (scrolled into view).
    QPoint slotCenter(int day, int slot);
    // Where a slot is now, in viewport coordinates, scrolled into view or not.
    QRect slotRect(int day, int slot) const;
    QRect itemRect(const QString& key, int day = -1);

    // The view as shown, all its slots, on as many pages as needed.
    int print(QPainter& painter, const PageGeometry& page, const NewPage& newPage) const;

Q_SIGNALS:
    // The user selected an item (the table's cursor has moved to it).
    void itemSelected(const QString& key);
    // The view got the keyboard focus.
    void entered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Where the grid sits in the area painted: its content scrolled by (dx, dy).
    struct Frame
    {
        QRect area;
        int columnWidth = 0;
        int rowHeight = 0;
        int dx = 0;
        int dy = 0;
        int firstSlot = 0; // rows painted, for print pages
        int lastSlot = 0;
    };
    // An item's piece in one shown day: rows from the day's start, and its lane.
    struct Placed
    {
        int item = -1;
        int day = 0;
        double top = 0;
        double bottom = 0;
        int lane = 0;
        int lanes = 1;
    };
    enum class Drag { None, Select, Move, ResizeTop, ResizeBottom };
    enum class Part { None, Body, Top, Bottom };

    void reload();
    void layoutItems();
    void updateScrollBars();
    Frame screenFrame() const;
    void paintFrame(QPainter& painter, const Frame& frame) const;
    QString fittedDayCaption(const QDate& day, int width) const;
    void paintItem(QPainter& painter, const PlannerItem& item, const QRectF& rect) const;
    QDateTime now() const { return m_clock(); }
    QDateTime dayStart(int day) const;
    // Content y of a time within a day, in rows.
    double rowOf(const QDateTime& time, int day) const;
    // Hit tests in viewport coordinates.
    bool cellAt(const QPoint& pos, int* day, int* slot, bool clamp = false) const;
    int placedAt(const QPoint& pos, Part* part = nullptr) const;
    QRect gridRect(const Frame& frame) const;
    QRect viewRect(const Placed& placed, const Frame& frame) const;
    QList<Placed> place(const PlannerItem& item, int index) const;
    bool rangeIsEmpty(const SlotRange& range) const;
    QPair<QDateTime, QDateTime> rangeTimes(const SlotRange& range) const;
    bool insertOver(const SlotRange& range, const QString& notes, bool edit);
    void moveCursor(int days, int slots, bool extend);
    void ensureSlotVisible(int day, int slot);
    void dragTo(const QPoint& pos);
    void tick();

    PlannerPeriodModel m_model;
    PlannerClock m_clock;
    QPointer<QMenu> m_menu;
    QTimer* m_timer;
    QDate m_firstDay;
    int m_days = 7;
    int m_slotMinutes = 30;
    bool m_24Hours = false;
    bool m_opened = false; // shown once: scrolled to the time the day opens at

    QList<Placed> m_placed;
    QList<bool> m_occupied; // per slot, in any shown day
    SlotRange m_selection;
    int m_anchor = 0; // the slot a range selection started from
    QList<SlotRange> m_ranges;
    QString m_selectedKey;

    Drag m_drag = Drag::None;
    PlannerItem m_dragItem; // the dragged item as it would be dropped
    PlannerItem m_dragOrigin;
    int m_grabDay = 0;
    int m_grabSlot = 0;
    bool m_flashOn = true;
    int m_shownMinute = -1;
};

} // namespace duv
