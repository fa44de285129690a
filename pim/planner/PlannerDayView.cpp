/*
 * Shows the items of one or more days as columns of time slots and lets the user select, insert,
 * move and resize them. reload fetches the shown days into m_model, and layoutItems cuts the items
 * into Placed pieces that hold an index into items(); hit tests and geometry work from these
 * pieces, so a new item list needs a new layout. Edits go to the store behind m_model, and the
 * itemsChanged signal leads back to reload. Positions are kept in rows and become pixels through a
 * Frame read from the scroll bars at that moment.
 */
#include "pim/planner/PlannerDayView.h"

#include "pim/planner/PlannerAccessible.h"
#include "pim/planner/PlannerDayViewStyle.h"
#include "platform/Accessible.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace duv {

using namespace dayview;

PlannerDayView::PlannerDayView(PlannerItems& items, QWidget* parent)
    : QAbstractScrollArea(parent), m_model(items), m_clock(SystemPlannerClock()),
      m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("DBPlanner1"));
    // Before anything asks for the view's accessible interface, which Qt then keeps.
    InstallPlannerAccessibility();
    setAccessible(this, QStringLiteral("Day planner"),
                  QStringLiteral("The items of the shown days, one row per time slot"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is down, and the pointer's shape over an
    // item's edges would not change.
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(320, 200);
    m_firstDay = now().date();
    connect(&items, &PlannerItems::itemsChanged, this, &PlannerDayView::reload);
    connect(m_timer, &QTimer::timeout, this, &PlannerDayView::tick);
    m_timer->start(1000);
    reload();
    updateScrollBars();
}

void PlannerDayView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    if (m_opened)
        return;
    m_opened = true;
    // Only now is the view's height known. It opens on the working day, or an hour before the
    // current time when the working day's first hours would not show it.
    updateScrollBars();
    const QTime current = now().time();
    // Whole rows only: the division comes before the multiplication, so 20.5 rows of 30 minutes
    // count as 600 minutes.
    const int shownMinutes = gridRect(screenFrame()).height() / kRow * m_slotMinutes;
    const int currentMinutes = current.msecsSinceStartOfDay() / 60000;
    int top = kBusinessStart;
    // At 19:40, when that lies below the shown hours, the view starts at 18:00; just after
    // midnight hour() - 1 is negative and the top stays at 0.
    if (currentMinutes < top || currentMinutes >= top + shownMinutes)
        top = std::max(0, current.hour() - 1) * 60;
    verticalScrollBar()->setValue(top / m_slotMinutes * kRow);
}

void PlannerDayView::setClock(PlannerClock clock)
{
    m_clock = std::move(clock);
    viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Settings

void PlannerDayView::setFirstDay(const QDate& day)
{
    if (!day.isValid() || day == m_firstDay)
        return;
    m_firstDay = day;
    reload();
}

void PlannerDayView::setDayCount(int days)
{
    days = std::clamp(days, 1, 31);
    if (days == m_days)
        return;
    m_days = days;
    // The selection moves to the last day still shown; the extra ranges are dropped, as they may
    // lie on days that are gone.
    m_selection.day = std::min(m_selection.day, days - 1);
    m_ranges.clear();
    reload();
    updateScrollBars();
}

void PlannerDayView::setSlotMinutes(int minutes)
{
    // The slots have to fill the day exactly: 45 minutes gives 32 slots and is taken, 50 leaves 40
    // minutes over and is ignored.
    if (minutes <= 0 || 24 * 60 % minutes != 0 || minutes == m_slotMinutes)
        return;
    // The same time stays at the top, the same times stay selected.
    const int topMinutes = verticalScrollBar()->value() * m_slotMinutes / kRow;
    const int firstMinutes = m_selection.first * m_slotMinutes;
    // The end is exclusive, and the - 1 below keeps it so: 9:00 to 10:00 in 30-minute slots is
    // slots 18 and 19, minutes 540 to 600, which becomes slot 9 at 60 minutes (599 / 60) and slots
    // 36 to 39 at 15.
    const int endMinutes = (m_selection.last + 1) * m_slotMinutes;
    m_slotMinutes = minutes;
    m_selection.first = firstMinutes / minutes;
    m_selection.last = std::max(m_selection.first, (endMinutes - 1) / minutes);
    m_anchor = m_selection.first;
    m_ranges.clear();
    layoutItems();
    // The range comes first: setValue is limited to the current range, and the old one belongs to
    // the old number of slots.
    updateScrollBars();
    verticalScrollBar()->setValue(topMinutes / minutes * kRow);
    viewport()->update();
    NotifyPlannerTableChanged(this);
}

void PlannerDayView::set24Hours(bool on)
{
    m_24Hours = on;
    viewport()->update();
    // The labels are the text of the accessible table's first column, so they count as changed
    // cells.
    NotifyPlannerTableChanged(this);
}

QString PlannerDayView::dayCaption(const QDate& day)
{
    return day.toString(QStringLiteral("ddd, MMM dd, yyyy"));
}

QString PlannerDayView::headerCaption(int day) const
{
    return fittedDayCaption(m_firstDay.addDays(day), dayColumnWidth());
}

int PlannerDayView::dayColumnWidth() const
{
    return screenFrame().columnWidth;
}

// Tries captions from the longest to the shortest and takes the first that fits between the
// paddings, measured at the header's pixel size.
QString PlannerDayView::fittedDayCaption(const QDate& day, int width) const
{
    const QFontMetrics metrics(PlannerPixelFont(font(), kHeaderPixels, true));
    const int room = width - 2 * kHeaderPadding;
    const QString full = dayCaption(day);
    if (metrics.horizontalAdvance(full) <= room)
        return full;
    for (const char* format : {"ddd, MMM dd", "ddd dd"}) {
        const QString shorter = day.toString(QLatin1String(format));
        if (metrics.horizontalAdvance(shorter) <= room)
            return shorter;
    }
    // The day of the month alone; the column is never narrower than two digits.
    return day.toString(QStringLiteral("dd"));
}

QString PlannerDayView::slotLabel(int slot) const
{
    const QTime time = QTime(0, 0).addSecs(slot * m_slotMinutes * 60);
    return time.toString(m_24Hours ? QStringLiteral("HH:mm") : QStringLiteral("h:mm AP"));
}

QDateTime PlannerDayView::dayStart(int day) const
{
    return QDateTime(m_firstDay.addDays(day), QTime(0, 0));
}

QDateTime PlannerDayView::slotStart(int day, int slot) const
{
    // Wall-clock times, as the sidebar labels them, also on days the clocks change.
    const int perDay = slotCount();
    // Division rounded down, also for negative slots, so a slot outside the day lands on a
    // neighbouring day. With 48 slots a day, slot 48 is the next day's midnight, which rangeTimes
    // relies on for the end of the last slot, and slot -1 is 23:30 on the day before.
    const int days = slot >= 0 ? slot / perDay : -((perDay - 1 - slot) / perDay);
    const int inDay = slot - days * perDay;
    return QDateTime(m_firstDay.addDays(day + days),
                     QTime(0, 0).addSecs(inDay * m_slotMinutes * 60));
}

// Row of a time as seen from a day's column, fractions included, and outside 0 to slotCount() for
// times on other days. With 30-minute slots 9:45 is 19.5, 1:00 on the next day is 50 and 23:00 on
// the day before is -2.
double PlannerDayView::rowOf(const QDateTime& time, int day) const
{
    const qint64 days = m_firstDay.addDays(day).daysTo(time.date());
    return (days * 24 * 60 + time.time().msecsSinceStartOfDay() / 60000.0) / m_slotMinutes;
}

// Percentage of the day's items that have ended by now, rounded down: 1 of 3 gives 33. An item
// across midnight counts on both days, and as ended once its real end has passed.
int PlannerDayView::completion(int day) const
{
    int total = 0;
    int ended = 0;
    const QDateTime from = dayStart(day);
    const QDateTime to = dayStart(day + 1);
    const QDateTime current = now();
    for (const PlannerItem& item : items()) {
        // An item without length at the day's midnight has end <= from, yet belongs to the day;
        // the test of its start keeps it in.
        if (item.start >= to || (item.end <= from && item.start < from))
            continue;
        ++total;
        if (item.end <= current)
            ++ended;
    }
    return total == 0 ? 0 : ended * 100 / total;
}

// ---------------------------------------------------------------------------------------------
// Items and their places

void PlannerDayView::reload()
{
    m_model.load(dayStart(0), dayStart(m_days));
    // An item that was deleted, or that is not among the days now loaded, loses its selection, so
    // that Delete and Enter do not act on something that is not shown.
    if (!m_model.find(m_selectedKey))
        m_selectedKey.clear();
    // The pieces hold indexes into the list just replaced, so they are rebuilt before painting or
    // a hit test uses them.
    layoutItems();
    viewport()->update();
    NotifyPlannerTableChanged(this);
}

// One piece for each shown day the item touches, cut at the day's edges. From 22:00 to 2:00 with
// 30-minute slots, the first day sees rows 44 to 52 and keeps 44 to 48, the second sees -4 to 4
// and keeps 0 to 4.
QList<PlannerDayView::Placed> PlannerDayView::place(const PlannerItem& item, int index) const
{
    QList<Placed> pieces;
    const double rows = slotCount();
    for (int day = 0; day < m_days; ++day) {
        const double top = rowOf(item.start, day);
        double bottom = rowOf(item.end, day);
        if (bottom <= top)
            bottom = top + 1; // an item without length still shows as one slot
        if (top >= rows || bottom <= 0)
            continue;
        pieces << Placed{index, day, std::max(0.0, top), std::min(rows, bottom), 0, 1};
    }
    return pieces;
}

void PlannerDayView::layoutItems()
{
    m_placed.clear();
    m_occupied = QList<bool>(slotCount(), false);
    QList<QList<Placed>> days(m_days);
    for (int i = 0; i < items().size(); ++i)
        for (const Placed& piece : place(items()[i], i))
            days[piece.day] << piece;
    for (QList<Placed>& pieces : days) {
        QList<QPair<double, double>> spans;
        for (const Placed& piece : std::as_const(pieces))
            spans << qMakePair(piece.top, piece.bottom);
        // Lanes are worked out day by day, so an overlap on one day does not narrow the items of
        // another. The result is read by the index of the span.
        const QList<PlannerLane> lanes = PlannerLanes(spans, 1.0);
        for (int i = 0; i < pieces.size(); ++i) {
            pieces[i].lane = lanes[i].lane;
            pieces[i].lanes = lanes[i].lanes;
            // A slot touched in part counts as occupied: 19.5 to 20.5 marks 19 and 20.
            const int last = std::min(int(std::ceil(pieces[i].bottom)), slotCount());
            for (int slot = int(pieces[i].top); slot < last; ++slot)
                m_occupied[slot] = true;
        }
        m_placed << pieces;
    }
}

// ---------------------------------------------------------------------------------------------
// Geometry

PlannerDayView::Frame PlannerDayView::screenFrame() const
{
    Frame frame;
    frame.area = viewport()->rect();
    frame.columnWidth = std::max(kMinColumn, (frame.area.width() - kSidebar) / m_days);
    frame.rowHeight = kRow;
    frame.dx = horizontalScrollBar()->value();
    frame.dy = verticalScrollBar()->value();
    frame.firstSlot = 0;
    frame.lastSlot = slotCount() - 1;
    return frame;
}

QRect PlannerDayView::gridRect(const Frame& frame) const
{
    return QRect(frame.area.left() + kSidebar, frame.area.top() + kHeader,
                 frame.area.width() - kSidebar, frame.area.height() - kHeader - kFooter);
}

// Places a piece in viewport pixels. With 120 usable pixels and 3 lanes a lane is 40 wide, so lane
// 1 starts 40 pixels in and is 38 wide; the two pixels separate neighbours. Width and height stay
// at 4 or more, so a very short item still has an area to click.
QRect PlannerDayView::viewRect(const Placed& placed, const Frame& frame) const
{
    const QRect grid = gridRect(frame);
    const int usable = frame.columnWidth - kSlotMargin - 2;
    const double laneWidth = double(usable) / placed.lanes;
    const int left =
        grid.left() + placed.day * frame.columnWidth - frame.dx + 2 + int(placed.lane * laneWidth);
    const int top = grid.top() + int(placed.top * frame.rowHeight) - frame.dy;
    const int bottom = grid.top() + int(placed.bottom * frame.rowHeight) - frame.dy;
    return QRect(left, top, std::max(4, int(laneWidth) - 2), std::max(4, bottom - top - 1));
}

// The ranges follow from slot count, day count and viewport size, so a change to one of these has
// to end up here. Content that fits gives an empty range, with 0 as its one value.
void PlannerDayView::updateScrollBars()
{
    const Frame frame = screenFrame();
    const QRect grid = gridRect(frame);
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, std::max(0, slotCount() * kRow - grid.height()));
    vertical->setPageStep(std::max(kRow, grid.height()));
    vertical->setSingleStep(kRow);
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(0, m_days * frame.columnWidth - grid.width()));
    horizontal->setPageStep(std::max(1, grid.width()));
    horizontal->setSingleStep(frame.columnWidth);
}

void PlannerDayView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void PlannerDayView::scrollContentsBy(int, int)
{
    // Header, sidebar and footer stay put: everything is painted again.
    viewport()->update();
}

// Finds the slot at a viewport position. With clamp, a point outside goes to the nearest slot, as
// dragging needs; without it such a point gives false and leaves day and slot unwritten.
bool PlannerDayView::cellAt(const QPoint& pos, int* day, int* slot, bool clamp) const
{
    const Frame frame = screenFrame();
    const QRect grid = gridRect(frame);
    if (!clamp && !grid.contains(pos))
        return false;
    const int x = std::clamp(pos.x(), grid.left(), grid.right()) - grid.left() + frame.dx;
    const int y = std::clamp(pos.y(), grid.top(), grid.bottom()) - grid.top() + frame.dy;
    const int d = x / frame.columnWidth;
    const int s = y / frame.rowHeight;
    // The columns need not fill the grid: 700 pixels for 3 days makes columns of 233, and the last
    // pixel would be day 3.
    if (!clamp && (d >= m_days || s >= slotCount()))
        return false;
    *day = std::clamp(d, 0, m_days - 1);
    *slot = std::clamp(s, 0, slotCount() - 1);
    return true;
}

// Index in m_placed of the piece at a position, or -1, in which case part is not written; callers
// set it to None beforehand.
int PlannerDayView::placedAt(const QPoint& pos, Part* part) const
{
    const Frame frame = screenFrame();
    if (!gridRect(frame).contains(pos))
        return -1;
    // The last painted lies on top.
    for (int i = m_placed.size() - 1; i >= 0; --i) {
        const QRect rect = viewRect(m_placed[i], frame);
        if (!rect.contains(pos))
            continue;
        if (part) {
            const PlannerItem& item = items()[m_placed[i].item];
            // An edge can be dragged only on the day where the item really starts or ends; the cut
            // at midnight is no edge. An end at exactly midnight still belongs to the day before
            // it.
            const bool startsHere = rowOf(item.start, m_placed[i].day) >= 0;
            const bool endsHere = rowOf(item.end, m_placed[i].day) <= slotCount();
            // Low pieces get no edge zones, so that a body to move them by remains.
            if (startsHere && pos.y() - rect.top() < kEdge && rect.height() > 3 * kEdge)
                *part = Part::Top;
            else if (endsHere && rect.bottom() - pos.y() < kEdge && rect.height() > 3 * kEdge)
                *part = Part::Bottom;
            else
                *part = Part::Body;
        }
        return i;
    }
    return -1;
}

void PlannerDayView::ensureSlotVisible(int day, int slot)
{
    const Frame frame = screenFrame();
    const QRect grid = gridRect(frame);
    const int y = slot * frame.rowHeight;
    if (y < frame.dy)
        verticalScrollBar()->setValue(y);
    else if (y + frame.rowHeight > frame.dy + grid.height())
        verticalScrollBar()->setValue(y + frame.rowHeight - grid.height());
    const int x = day * frame.columnWidth;
    if (x < frame.dx)
        horizontalScrollBar()->setValue(x);
    else if (x + frame.columnWidth > frame.dx + grid.width())
        horizontalScrollBar()->setValue(x + frame.columnWidth - grid.width());
}

// Scrolls first and then reads the rectangle, because scrolling changes it. The point lies a third
// of the way across and halfway down.
QPoint PlannerDayView::slotCenter(int day, int slot)
{
    ensureSlotVisible(day, slot);
    const QRect rect = slotRect(day, slot);
    return QPoint(rect.left() + rect.width() / 3, rect.top() + rect.height() / 2);
}

QRect PlannerDayView::slotRect(int day, int slot) const
{
    const Frame frame = screenFrame();
    const QRect grid = gridRect(frame);
    return QRect(grid.left() + day * frame.columnWidth - frame.dx,
                 grid.top() + slot * frame.rowHeight - frame.dy, frame.columnWidth,
                 frame.rowHeight);
}

// Rectangle of the item's piece on the given day, or of its first piece when day is negative;
// empty when the item is not shown. The piece's top is scrolled into view, which is why the frame
// is read afterwards.
QRect PlannerDayView::itemRect(const QString& key, int day)
{
    for (const Placed& placed : std::as_const(m_placed)) {
        if (items()[placed.item].key != key || (day >= 0 && placed.day != day))
            continue;
        ensureSlotVisible(placed.day, int(placed.top));
        return viewRect(placed, screenFrame());
    }
    return {};
}

void PlannerDayView::tick()
{
    m_flashOn = !m_flashOn;
    const QDateTime current = now();
    const int minute = current.time().hour() * 60 + current.time().minute();
    const bool flashing = std::any_of(items().begin(), items().end(),
                                      [](const PlannerItem& i) { return i.flashing; });
    if (flashing || minute != m_shownMinute) {
        m_shownMinute = minute;
        viewport()->update();
    }
}

// ---------------------------------------------------------------------------------------------
// Selection and the user operations

void PlannerDayView::setSelection(const SlotRange& range)
{
    m_selection = SlotRange{std::clamp(range.day, 0, m_days - 1),
                            std::clamp(std::min(range.first, range.last), 0, slotCount() - 1),
                            std::clamp(std::max(range.first, range.last), 0, slotCount() - 1)};
    m_anchor = m_selection.first;
    m_ranges.clear();
    viewport()->update();
}

void PlannerDayView::selectItem(const QString& key)
{
    m_selectedKey = key;
    m_model.store().setCursor(key);
    viewport()->update();
    Q_EMIT itemSelected(key);
}

QPair<QDateTime, QDateTime> PlannerDayView::rangeTimes(const SlotRange& range) const
{
    return qMakePair(slotStart(range.day, range.first), slotStart(range.day, range.last + 1));
}

bool PlannerDayView::rangeIsEmpty(const SlotRange& range) const
{
    const auto times = rangeTimes(range);
    return std::none_of(items().begin(), items().end(), [&](const PlannerItem& item) {
        // An item without length counts as one second long; otherwise one at the very start of the
        // range would not be found.
        const QDateTime end = item.end > item.start ? item.end : item.start.addSecs(1);
        return item.start < times.second && end > times.first;
    });
}

// Stores a new item over the range and selects it. The key is read once insertItem has succeeded,
// and true means stored, whatever comes of the editor opened afterwards.
bool PlannerDayView::insertOver(const SlotRange& range, const QString& notes, bool edit)
{
    PlannerItem item;
    std::tie(item.start, item.end) = rangeTimes(range);
    item.notes = notes;
    if (!m_model.store().insertItem(item))
        return false;
    selectItem(item.key);
    if (edit)
        editItem(item.key);
    return true;
}

void PlannerDayView::insertAtSelection()
{
    insertOver(m_selection, QString(), true);
}

bool PlannerDayView::insertTyped(const QString& character)
{
    if (!rangeIsEmpty(m_selection))
        return false;
    return insertOver(m_selection, character, true);
}

void PlannerDayView::addToDayPlanner()
{
    if (m_ranges.isEmpty()) {
        insertOver(m_selection, QString(), false);
        return;
    }
    // The loop runs over a copy, because selecting the new item emits a signal whose handlers may
    // change m_ranges. One refused insert does not stop the others.
    const QList<SlotRange> ranges = m_ranges;
    m_ranges.clear();
    for (const SlotRange& range : ranges)
        insertOver(range, QString(), false);
    viewport()->update();
}

bool PlannerDayView::editItem(const QString& key)
{
    const auto result = m_model.edit(this, key);
    if (result == PlannerPeriodModel::EditResult::Failed)
        reload(); // what the table still holds
    return result == PlannerPeriodModel::EditResult::Stored;
}

void PlannerDayView::deleteSelectedItem()
{
    if (!m_selectedKey.isEmpty())
        m_model.store().deleteItem(m_selectedKey);
}

QString PlannerDayView::balloonText(const PlannerItem& item)
{
    return PlannerBalloonText(item, QStringLiteral("\r\n\r\n"));
}

void PlannerDayView::moveCursor(int days, int slots, bool extend)
{
    // The cursor is the end of the selection away from the anchor. With anchor 10 and slots 8 to
    // 10 selected it is 8, so Shift+Down gives 9 to 10 and shrinks the selection.
    const int cursor = m_selection.first == m_anchor ? m_selection.last : m_selection.first;
    const int slot = std::clamp(cursor + slots, 0, slotCount() - 1);
    // A range lies within one day, so a step sideways starts a new selection of one slot there.
    if (extend && days == 0) {
        m_selection.first = std::min(m_anchor, slot);
        m_selection.last = std::max(m_anchor, slot);
    } else {
        m_selection = SlotRange{std::clamp(m_selection.day + days, 0, m_days - 1), slot, slot};
        m_anchor = slot;
    }
    m_ranges.clear();
    ensureSlotVisible(m_selection.day, slot);
    viewport()->update();
    // Column 0 of the accessible table is the time.
    NotifyPlannerCellFocused(this, slot, m_selection.day + 1);
}

// ---------------------------------------------------------------------------------------------
// Events

bool PlannerDayView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const int index = placedAt(static_cast<QHelpEvent*>(event)->pos());
        if (index < 0)
            ShowPlannerBalloon(event, nullptr, balloonText, viewport());
        else
            ShowPlannerBalloon(event, &items()[m_placed[index].item], balloonText, viewport(),
                               viewRect(m_placed[index], screenFrame()));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void PlannerDayView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    Part part = Part::None;
    const int index = placedAt(event->position().toPoint(), &part);
    int day = 0;
    int slot = 0;
    if (index >= 0) {
        const PlannerItem& item = items()[m_placed[index].item];
        selectItem(item.key);
        // Copies, since a reload during the drag replaces the list that item refers to.
        m_dragOrigin = item;
        m_dragItem = item;
        // Remembers where the item was grabbed, so that dragTo can keep the distance between the
        // pointer and the item's start.
        cellAt(event->position().toPoint(), &m_grabDay, &m_grabSlot, true);
        m_drag = part == Part::Top      ? Drag::ResizeTop
                 : part == Part::Bottom ? Drag::ResizeBottom
                                        : Drag::Move;
        return;
    }
    if (!cellAt(event->position().toPoint(), &day, &slot))
        return;
    if (event->modifiers() & Qt::ControlModifier) {
        // Another range beside those already chosen.
        if (m_ranges.isEmpty())
            m_ranges << m_selection;
        m_selection = SlotRange{day, slot, slot};
        m_anchor = slot;
        m_ranges << m_selection;
    } else if ((event->modifiers() & Qt::ShiftModifier) && day == m_selection.day) {
        m_selection.first = std::min(m_anchor, slot);
        m_selection.last = std::max(m_anchor, slot);
        m_ranges.clear();
    } else {
        m_selection = SlotRange{day, slot, slot};
        m_anchor = slot;
        m_ranges.clear();
    }
    m_drag = Drag::Select;
    viewport()->update();
}

// Works out the new times from m_dragOrigin at every move, so rounding does not add up along the
// way. Nothing is stored here: m_dragItem holds the times reached so far until the button is
// released.
void PlannerDayView::dragTo(const QPoint& pos)
{
    int day = 0;
    int slot = 0;
    cellAt(pos, &day, &slot, true);
    const qint64 slotSecs = qint64(m_slotMinutes) * 60;
    PlannerItem moved = m_dragOrigin;
    switch (m_drag) {
    case Drag::Move: {
        // Within the slot where it was grabbed the item keeps its exact times and is not snapped
        // by a slight move.
        if (day == m_grabDay && slot == m_grabSlot)
            break;
        // The item keeps its length and lands on a slot boundary.
        const qint64 offset = slotStart(m_grabDay, m_grabSlot).secsTo(m_dragOrigin.start);
        QDateTime start = slotStart(day, slot).addSecs(offset);
        const qint64 intoDay = QDateTime(start.date(), QTime(0, 0)).secsTo(start);
        // Rounds to the nearest slot boundary. An item from 9:10 to 10:10 grabbed in the 9:30 slot
        // has the offset -20 minutes; over the 11:00 slot its start would be 10:40, which goes to
        // 10:30, and its end to 11:30.
        start = start.addSecs(-intoDay + (intoDay + slotSecs / 2) / slotSecs * slotSecs);
        moved.start = start;
        moved.end = start.addSecs(m_dragOrigin.start.secsTo(m_dragOrigin.end));
        break;
    }
    case Drag::ResizeTop:
        moved.start = std::min(slotStart(day, slot), m_dragOrigin.end.addSecs(-slotSecs));
        break;
    case Drag::ResizeBottom:
        // It is slot + 1 because the slot under the pointer is covered to its end. At least one
        // slot of length remains, however far up the edge is pulled.
        moved.end = std::max(slotStart(day, slot + 1), m_dragOrigin.start.addSecs(slotSecs));
        break;
    case Drag::None:
    case Drag::Select:
        return;
    }
    m_dragItem = moved;
    viewport()->update();
}

void PlannerDayView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_drag == Drag::None) {
        Part part = Part::None;
        placedAt(pos, &part);
        viewport()->setCursor(part == Part::Top || part == Part::Bottom ? Qt::SizeVerCursor
                              : part == Part::Body                      ? Qt::OpenHandCursor
                                                                        : Qt::ArrowCursor);
        return;
    }
    // Dragging past the top or bottom scrolls.
    const QRect grid = gridRect(screenFrame());
    if (pos.y() < grid.top())
        verticalScrollBar()->setValue(verticalScrollBar()->value() - kRow);
    else if (pos.y() > grid.bottom())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + kRow);
    if (m_drag == Drag::Select) {
        int day = 0;
        int slot = 0;
        cellAt(pos, &day, &slot, true);
        // The day under the pointer is ignored: the selection stays in the column where the button
        // went down.
        m_selection.first = std::min(m_anchor, slot);
        m_selection.last = std::max(m_anchor, slot);
        if (!m_ranges.isEmpty())
            m_ranges.last() = m_selection;
        viewport()->update();
        return;
    }
    dragTo(pos);
}

void PlannerDayView::mouseReleaseEvent(QMouseEvent* event)
{
    // The release of any button ends the drag; one other than the left ends it without storing.
    const Drag drag = std::exchange(m_drag, Drag::None);
    if (drag == Drag::None || drag == Drag::Select || event->button() != Qt::LeftButton) {
        viewport()->update();
        return;
    }
    dragTo(event->position().toPoint());
    m_drag = Drag::None;
    if (m_dragItem.start == m_dragOrigin.start && m_dragItem.end == m_dragOrigin.end) {
        viewport()->update();
        return;
    }
    // A refused change is undone on screen by loading what the store holds.
    if (!m_model.store().changeItem(m_dragItem))
        reload();
}

void PlannerDayView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click takes the place of the second press, and the release that follows it must not
    // find a drag.
    m_drag = Drag::None;
    const int index = placedAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index >= 0)
        editItem(items()[m_placed[index].item].key);
}

void PlannerDayView::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const int page = std::max(1, gridRect(screenFrame()).height() / kRow - 1);
    switch (event->key()) {
    case Qt::Key_Insert:
        insertAtSelection();
        return;
    case Qt::Key_Delete:
        deleteSelectedItem();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_selectedKey.isEmpty())
            editItem(m_selectedKey);
        return;
    case Qt::Key_Up:
        moveCursor(0, -1, shift);
        return;
    case Qt::Key_Down:
        moveCursor(0, 1, shift);
        return;
    case Qt::Key_Left:
        moveCursor(-1, 0, false);
        return;
    case Qt::Key_Right:
        moveCursor(1, 0, false);
        return;
    case Qt::Key_PageUp:
        moveCursor(0, -page, shift);
        return;
    case Qt::Key_PageDown:
        moveCursor(0, page, shift);
        return;
    case Qt::Key_Home:
        moveCursor(0, -slotCount(), shift);
        return;
    case Qt::Key_End:
        moveCursor(0, slotCount(), shift);
        return;
    default:
        break;
    }
    const QString text = event->text();
    const bool command =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!command && text.size() == 1 && text[0].isPrint() && insertTyped(text))
        return;
    QAbstractScrollArea::keyPressEvent(event);
}

void PlannerDayView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    Q_EMIT entered();
}

void PlannerDayView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu acts on what is under the pointer.
    const int index = placedAt(event->pos());
    int day = 0;
    int slot = 0;
    if (index >= 0) {
        selectItem(items()[m_placed[index].item].key);
    } else if (cellAt(event->pos(), &day, &slot)) {
        auto holds = [&](const SlotRange& r) {
            return r.day == day && slot >= r.first && slot <= r.last;
        };
        // A click within the selection keeps it, so the menu can act on several slots; elsewhere
        // the clicked slot becomes the selection.
        if (!holds(m_selection) && std::none_of(m_ranges.begin(), m_ranges.end(), holds))
            setSelection(SlotRange{day, slot, slot});
    }
    if (m_menu)
        m_menu->popup(event->globalPos());
}

} // namespace duv
