/*
 * Shows one month as six weeks from Monday to Sunday with the items of each day, and turns mouse
 * and keyboard input into a selection of days and of one item. reload fetches the 42 days of the
 * grid into m_model and fills m_byDay with indexes into the loaded items, so a change of the month
 * shown has to be followed by a reload. m_anchor and m_date are the two ends of the selected days,
 * in either order. Painting and hit-testing both take their rectangles from cellRect and lines,
 * which keeps clicks in step with what is drawn, and printing paints through the same code with
 * another area.
 */
#include "pim/planner/PlannerMonthView.h"

#include "pim/planner/PlannerAccessible.h"
#include "platform/Accessible.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace duv {

namespace {

// Sizes are in screen pixels; print scales the painter and leaves them as they are.
constexpr int kTitle = 30;
constexpr int kDayHeader = 22;
constexpr int kWeekColumn = 34;
constexpr int kLine = 17;
constexpr int kDayNumber = 18;
// Six full weeks hold any month: one of 31 days that starts on a Sunday takes 6 + 31 = 37 cells.
constexpr int kCells = 42;

const QColor kHeaderBack(232, 236, 245);
const QColor kOtherMonth(242, 242, 246);
const QColor kSelected(190, 215, 245);
const QColor kToday(220, 30, 30);
const QColor kGridLine(190, 190, 205);

} // namespace

PlannerMonthView::PlannerMonthView(PlannerItems& items, QWidget* parent)
    : QWidget(parent), m_model(items), m_clock(SystemPlannerClock())
{
    setObjectName(QStringLiteral("DBPlannerMonthView1"));
    // Before anything asks for the view's accessible interface, which Qt then keeps.
    InstallPlannerAccessibility();
    setAccessible(this, QStringLiteral("Month calendar"),
                  QStringLiteral("The items of each day of the month, one row per week"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(360, 260);
    // The month and the selected day have to be set before the first reload, which works out the
    // grid from them.
    const QDate today = now().date();
    m_year = today.year();
    m_month = today.month();
    m_date = m_anchor = today;
    connect(&items, &PlannerItems::itemsChanged, this, &PlannerMonthView::reload);
    reload();
}

void PlannerMonthView::setClock(PlannerClock clock)
{
    // Only a repaint follows: the month shown and the selected days stay as they are.
    m_clock = std::move(clock);
    update();
}

const QStringList& PlannerMonthView::dayNames()
{
    // Monday comes first, so dayOfWeek() - 1 is the index.
    static const QStringList names{
        QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"), QStringLiteral("Thu"),
        QStringLiteral("Fri"), QStringLiteral("Sat"), QStringLiteral("Sun")};
    return names;
}

const QStringList& PlannerMonthView::monthNames()
{
    static const QStringList names{
        QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
        QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
        QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    return names;
}

QString PlannerMonthView::dateText(const QDate& date)
{
    // 10 March 2024 gives "Sun/Mar/10/2024". The date must be valid, since an invalid one would
    // index the names with -1.
    return dayNames()[date.dayOfWeek() - 1] + QLatin1Char('/') + monthNames()[date.month() - 1] +
           date.toString(QStringLiteral("/dd/yyyy"));
}

QString PlannerMonthView::balloonText(const PlannerItem& item)
{
    return PlannerBalloonText(item, QStringLiteral("\n\n"));
}

// ---------------------------------------------------------------------------------------------
// Month, days and items

void PlannerMonthView::setDate(const QDate& date)
{
    if (!date.isValid())
        return;
    // Any range collapses to this one day; callers that want a range set m_anchor again
    // afterwards, as selectDates and keyPressEvent do.
    m_date = m_anchor = date;
    if (date.year() != m_year || date.month() != m_month) {
        m_year = date.year();
        m_month = date.month();
        reload();
    }
    update();
}

void PlannerMonthView::setMonth(int year, int month)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return;
    // The day is cut to the length of the new month: with the 31st selected, going to February
    // 2023 selects the 28th.
    setDate(QDate(year, month, std::min(m_date.day(), first.daysInMonth())));
}

QList<QDate> PlannerMonthView::selectedDates() const
{
    QList<QDate> dates;
    // Both ends are included and may come in either order: anchor 12 March with date 10 March
    // gives 10, 11 and 12 March.
    for (QDate d = std::min(m_anchor, m_date); d <= std::max(m_anchor, m_date); d = d.addDays(1))
        dates << d;
    return dates;
}

void PlannerMonthView::selectDates(const QDate& from, const QDate& to)
{
    // setDate moves both ends, so the anchor has to be set after it. The month shown is the one
    // that holds "to".
    setDate(to);
    m_anchor = from;
    update();
}

QDate PlannerMonthView::gridStart() const
{
    const QDate first(m_year, m_month, 1);
    // The Monday on or before the first. 1 March 2024 is a Friday, day 5, so the grid starts 4
    // days earlier, on 26 February.
    return first.addDays(1 - first.dayOfWeek());
}

void PlannerMonthView::reload()
{
    const QDate start = gridStart();
    m_model.load(QDateTime(start, QTime(0, 0)), QDateTime(start.addDays(kCells), QTime(0, 0)));
    // The highlight is dropped when the item is no longer among those loaded, so Enter cannot open
    // an item that the grid does not hold.
    if (!m_model.find(m_selectedKey))
        m_selectedKey.clear();
    // The indexes stored here are valid only for the items just loaded, so the map is rebuilt with
    // every load.
    m_byDay.clear();
    for (int i = 0; i < items().size(); ++i) {
        // An item from 10 March 22:00 to 12 March 00:00 is listed on the 10th and 11th. One
        // without length, or ending before it starts, is listed on its start day alone.
        const PlannerItem& item = items()[i];
        // An item ending at midnight does not reach into that day.
        const QDate last = item.end > item.start ? item.end.addMSecs(-1).date() : item.start.date();
        // Days outside the grid are cut off at both ends, so an item that began earlier is listed
        // from the first cell on.
        for (QDate d = std::max(item.start.date(), start); d <= last && d < start.addDays(kCells);
             d = d.addDays(1))
            m_byDay[d] << i;
    }
    update();
    NotifyPlannerTableChanged(this);
}

void PlannerMonthView::selectItem(const QString& key)
{
    m_selectedKey = key;
    // An empty key clears the highlight here but leaves the shared cursor on the item selected
    // last.
    if (!key.isEmpty())
        m_model.store().setCursor(key);
    update();
    Q_EMIT itemSelected(key);
}

bool PlannerMonthView::addItemOnSelection()
{
    const QList<QDate> days = selectedDates();
    PlannerItem item;
    item.start = QDateTime(days.first(), QTime(0, 0));
    // The end is the midnight after the last selected day: 10 to 12 March is stored as ending on
    // 13 March 00:00, and reload lists it on three days.
    item.end = QDateTime(days.last().addDays(1), QTime(0, 0));
    if (!m_model.store().insertItem(item))
        return false;
    // By now itemsChanged() has made the view reload, so the new item is already loaded when it is
    // selected.
    selectItem(item.key);
    return true;
}

bool PlannerMonthView::editItem(const QString& key)
{
    const auto result = m_model.edit(this, key);
    if (result == PlannerPeriodModel::EditResult::Failed)
        reload(); // what the table still holds
    return result == PlannerPeriodModel::EditResult::Stored;
}

// ---------------------------------------------------------------------------------------------
// Geometry

QRect PlannerMonthView::cellRect(const QRect& area, int index) const
{
    const int top = area.top() + kTitle + kDayHeader;
    const double width = double(area.width() - kWeekColumn) / 7;
    const double height = double(area.height() - kTitle - kDayHeader) / 6;
    const int column = index % 7;
    const int row = index / 7;
    // Each width is the distance to the next column's rounded edge, so the cells meet without
    // gaps. In a view 360 wide a column takes 46.57 pixels: the edges fall at 34, 80 and 127,
    // giving widths of 46 and 47. Rows work the same way.
    const int left = area.left() + kWeekColumn + int(column * width);
    const int y = top + int(row * height);
    return QRect(left, y, area.left() + kWeekColumn + int((column + 1) * width) - left,
                 top + int((row + 1) * height) - y);
}

// Gives the item rectangles for the whole grid in the given area; itemRect, itemAt and paintMonth
// all call it, so a line is found exactly where it is painted in the widget.
QList<PlannerMonthView::Line> PlannerMonthView::lines(const QRect& area) const
{
    QList<Line> result;
    const QDate start = gridStart();
    for (int index = 0; index < kCells; ++index) {
        const QDate date = start.addDays(index);
        const QList<int> dayItems = m_byDay.value(date);
        const QRect cell = cellRect(area, index);
        // A cell 90 high has room for (90 - 18 - 2) / 17 = 4 lines. Four items all fit; with six,
        // three are shown and the fourth line reads "+3 more". Without room for a single line
        // nothing is listed, not even the count.
        const int room = std::max(0, (cell.height() - kDayNumber - 2) / kLine);
        const bool overflow = dayItems.size() > room;
        const int shown = overflow ? std::max(0, room - 1) : int(dayItems.size());
        for (int i = 0; i < shown; ++i)
            result << Line{date, dayItems[i],
                           QRect(cell.left() + 3, cell.top() + kDayNumber + i * kLine,
                                 cell.width() - 6, kLine - 1)};
        // Item -1 marks the line that counts the hidden items; code that walks the lines must test
        // for it before indexing items().
        if (overflow && room > 0)
            result << Line{date, -1,
                           QRect(cell.left() + 3, cell.top() + kDayNumber + shown * kLine,
                                 cell.width() - 6, kLine - 1),
                           int(dayItems.size()) - shown};
    }
    return result;
}

QRect PlannerMonthView::previousArrow() const
{
    return QRect(0, 0, kTitle, kTitle);
}

QRect PlannerMonthView::nextArrow() const
{
    return QRect(width() - kTitle, 0, kTitle, kTitle);
}

QRect PlannerMonthView::dayRect(const QDate& date) const
{
    const qint64 index = gridStart().daysTo(date);
    // A date outside the 42 days has no cell and gives an empty rectangle.
    if (index < 0 || index >= kCells)
        return {};
    return cellRect(rect(), int(index));
}

QRect PlannerMonthView::itemRect(const QString& key, const QDate& date) const
{
    // An item has one line per day it covers, hence the date. One hidden behind "+n more" gives an
    // empty rectangle.
    for (const Line& line : lines(rect()))
        if (line.date == date && line.item >= 0 && items()[line.item].key == key)
            return line.rect;
    return {};
}

QDate PlannerMonthView::dateAt(const QPoint& pos) const
{
    // The title, the day names and the week column belong to no cell, so a point there gives a
    // null date.
    for (int index = 0; index < kCells; ++index)
        if (cellRect(rect(), index).contains(pos))
            return gridStart().addDays(index);
    return {};
}

int PlannerMonthView::itemAt(const QPoint& pos, QDate* date) const
{
    // The "+n more" line is passed over, so pointing at it counts as pointing at the empty part of
    // its day.
    for (const Line& line : lines(rect()))
        if (line.item >= 0 && line.rect.contains(pos)) {
            if (date)
                *date = line.date;
            return line.item;
        }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Painting

void PlannerMonthView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintMonth(painter, rect());
}

// Draws relative to area and not to the widget's own rectangle, since print passes a page-sized
// one. The order matters: the cell backgrounds are filled first and the item lines go on top of
// them.
void PlannerMonthView::paintMonth(QPainter& painter, const QRect& area) const
{
    const QDate today = now().date();
    const QDate start = gridStart();
    const QDate selFirst = std::min(m_anchor, m_date);
    const QDate selLast = std::max(m_anchor, m_date);
    painter.fillRect(area, Qt::white);

    // Title: the arrows, the month, the selected day.
    const QRect title(area.left(), area.top(), area.width(), kTitle);
    painter.fillRect(title, kHeaderBack);
    painter.setPen(Qt::black);
    painter.setFont(PlannerPixelFont(font(), 15, true));
    painter.drawText(QRect(area.left(), area.top(), kTitle, kTitle), Qt::AlignCenter,
                     QStringLiteral("\u25C0"));
    painter.drawText(QRect(area.right() - kTitle, area.top(), kTitle, kTitle), Qt::AlignCenter,
                     QStringLiteral("\u25B6"));
    painter.drawText(title, Qt::AlignCenter,
                     monthNames()[m_month - 1] + QLatin1Char(' ') + QString::number(m_year));
    painter.setFont(PlannerPixelFont(font(), 12));
    painter.drawText(title.adjusted(kTitle + 6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     dateText(m_date));

    // Day names and the week column's title.
    painter.setFont(PlannerPixelFont(font(), 12, true));
    const int headerTop = area.top() + kTitle;
    painter.drawText(QRect(area.left(), headerTop, kWeekColumn, kDayHeader), Qt::AlignCenter,
                     QStringLiteral("Wk"));
    for (int column = 0; column < 7; ++column) {
        const QRect cell = cellRect(area, column);
        painter.drawText(QRect(cell.left(), headerTop, cell.width(), kDayHeader), Qt::AlignCenter,
                         dayNames()[column]);
    }

    // Week numbers and days.
    for (int row = 0; row < 6; ++row) {
        const QRect first = cellRect(area, row * 7);
        const QRect week(area.left(), first.top(), kWeekColumn, first.height());
        painter.fillRect(week, kHeaderBack);
        painter.setPen(Qt::darkGray);
        painter.setFont(PlannerPixelFont(font(), 11));
        painter.drawText(week.adjusted(0, 3, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                         QString::number(start.addDays(row * 7).weekNumber()));
    }
    for (int index = 0; index < kCells; ++index) {
        const QDate date = start.addDays(index);
        const QRect cell = cellRect(area, index);
        QColor back = date.month() == m_month ? QColor(Qt::white) : kOtherMonth;
        // The selection color replaces the shade of a day from a neighbouring month.
        if (date >= selFirst && date <= selLast)
            back = kSelected;
        painter.fillRect(cell, back);
        painter.setPen(kGridLine);
        // A one-pixel outline reaches one pixel past the rectangle's size, hence the smaller width
        // and height.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        const QRect number(cell.right() - 26, cell.top() + 1, 24, kDayNumber - 2);
        if (date == today) {
            painter.setPen(QPen(kToday, 2));
            painter.drawRect(cell.adjusted(1, 1, -2, -2));
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(kToday);
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(number.center(), 9, 8);
            // Without this reset drawRect would fill the cells that follow with the red brush.
            painter.setBrush(Qt::NoBrush);
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
        painter.setFont(PlannerPixelFont(font(), 12, date == today));
        painter.setPen(date == today             ? QColor(Qt::white)
                       : date.month() == m_month ? QColor(Qt::black)
                                                 : QColor(Qt::gray));
        painter.drawText(number, Qt::AlignCenter, QString::number(date.day()));
    }

    // Items.
    painter.setFont(PlannerPixelFont(font(), 11));
    for (const Line& line : lines(area)) {
        if (line.item < 0) {
            painter.setPen(Qt::darkGray);
            painter.drawText(line.rect, Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("+%1 more").arg(line.more));
            continue;
        }
        const PlannerItem& item = items()[line.item];
        const bool selected = item.key == m_selectedKey;
        painter.fillRect(line.rect, selected ? item.selectedBackground : item.background);
        painter.fillRect(QRect(line.rect.left(), line.rect.top(), 4, line.rect.height()),
                         item.color);
        if (selected) {
            painter.setPen(Qt::black);
            painter.drawRect(line.rect.adjusted(0, 0, -1, -1));
        }
        painter.setPen(selected ? item.selectedFont : QColor(Qt::black));
        // The start time appears only on the day the item begins: at 14:30 the line reads "2:30pm
        // " and the subject, on later days the subject alone.
        const QString text = (item.start.date() == line.date
                                  ? item.start.toString(QStringLiteral("h:mmap ")).toLower()
                                  : QString()) +
                             item.subject;
        // The 9 pixels taken off are the margins of the text rectangle, 7 on the left and 2 on the
        // right.
        painter.drawText(
            line.rect.adjusted(7, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(text, Qt::ElideRight, line.rect.width() - 9));
    }
}

void PlannerMonthView::print(QPainter& painter, const PageGeometry& page) const
{
    // Screen pixels scaled to the printer's resolution; the month fills the page's width.
    const double scale = page.dpiX / 96.0;
    // At 600 dpi the scale is 6.25, so a page of 4800 by 6600 dots becomes 768 by 1056. The height
    // is then held to the width, which gives 768 by 768 and keeps a tall page from stretching the
    // weeks.
    const int width = int(page.width / scale);
    const int height = std::min(int(page.height / scale), width);
    painter.save();
    painter.scale(scale, scale);
    paintMonth(painter, QRect(0, 0, width, height));
    painter.restore();
}

// ---------------------------------------------------------------------------------------------
// Events

void PlannerMonthView::pick(const QDate& date, bool extend)
{
    if (!date.isValid())
        return;
    if (!extend)
        m_anchor = date;
    // The month shown does not change here, so clicking a day of a neighbouring month selects it
    // in place. keyPressEvent switches the month itself before it calls this.
    m_date = date;
    update();
    Q_EMIT daySelected(date);
}

bool PlannerMonthView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const int index = itemAt(static_cast<QHelpEvent*>(event)->pos());
        // Without an item under the pointer a null pointer is passed.
        ShowPlannerBalloon(event, index < 0 ? nullptr : &items()[index], balloonText, this);
        return true;
    }
    return QWidget::event(event);
}

void PlannerMonthView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    // The arrows are tested first, as they lie in the title, where dateAt finds no day.
    if (previousArrow().contains(pos) || nextArrow().contains(pos)) {
        // Counting from the first of the month never meets a missing day and crosses the year:
        // back from January 2024 is December 2023.
        const QDate shown =
            QDate(m_year, m_month, 1).addMonths(previousArrow().contains(pos) ? -1 : 1);
        setMonth(shown.year(), shown.month());
        return;
    }
    const QDate date = dateAt(pos);
    if (!date.isValid())
        return;
    pick(date, event->modifiers() & Qt::ShiftModifier);
    const int index = itemAt(pos);
    // A click beside the items clears the item selection.
    selectItem(index >= 0 ? items()[index].key : QString());
    m_dragging = true;
}

void PlannerMonthView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    const QDate date = dateAt(event->position().toPoint());
    // Only m_date follows the pointer, so the range grows from the pressed day. daySelected is not
    // emitted while dragging.
    if (date.isValid() && date != m_date) {
        m_date = date;
        update();
    }
}

void PlannerMonthView::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}

void PlannerMonthView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The drag ends before the modal editor opens, so that pointer moves afterwards do not stretch
    // the selection.
    m_dragging = false;
    const int index = itemAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index >= 0)
        editItem(items()[index].key);
}

void PlannerMonthView::keyPressEvent(QKeyEvent* event)
{
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    int days = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        days = -1;
        break;
    case Qt::Key_Right:
        days = 1;
        break;
    case Qt::Key_Up:
        days = -7;
        break;
    case Qt::Key_Down:
        days = 7;
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // Shift has no effect here, because setDate collapses the range to the new day. From 31
        // March, Page Down gives 30 April.
        const QDate shown = m_date.addMonths(event->key() == Qt::Key_PageUp ? -1 : 1);
        setDate(shown);
        Q_EMIT daySelected(shown);
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_selectedKey.isEmpty())
            editItem(m_selectedKey);
        return;
    default:
        // Other keys go to the base class, which lets them travel on to the parent widget.
        QWidget::keyPressEvent(event);
        return;
    }
    const QDate moved = m_date.addDays(days);
    // The comparison is with the month shown, not with that of m_date, which may lie in a
    // neighbouring month after a click. setDate would lose the anchor, so with Shift it is saved
    // and put back: Shift+Right on 31 March loads April and selects 31 March to 1 April.
    if (moved.year() != m_year || moved.month() != m_month) {
        const QDate anchor = m_anchor;
        setDate(moved);
        if (extend)
            m_anchor = anchor;
    }
    pick(moved, extend);
    // Rows are weeks; column 0 of the accessible table is the week number.
    const int index = int(gridStart().daysTo(moved));
    // In March 2024 the grid starts on 26 February, so 10 March is index 13: row 1, column 6 + 1 =
    // 7.
    NotifyPlannerCellFocused(this, index / 7, index % 7 + 1);
}

void PlannerMonthView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu acts on what is under the pointer.
    QDate date;
    const int index = itemAt(event->pos(), &date);
    if (index >= 0) {
        selectItem(items()[index].key);
    } else {
        date = dateAt(event->pos());
        // A right click inside the selected range keeps it, so a menu command can apply to several
        // days; a day outside becomes the only one selected. On an item the selected days stay as
        // they are.
        const QList<QDate> selected = selectedDates();
        if (date.isValid() && !selected.contains(date))
            pick(date, false);
    }
    if (m_menu)
        m_menu->popup(event->globalPos());
}

} // namespace duv
