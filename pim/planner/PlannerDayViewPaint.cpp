// The day view's painting, on screen and on paper.
#include "pim/planner/PlannerDayView.h"
#include "pim/planner/PlannerDayViewStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace duv {

using namespace dayview;

// Every event repaints the whole viewport, whatever region was exposed. The scroll position
// reaches the painting only through the frame, which is what lets print reuse the same code with
// frames of its own.
void PlannerDayView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    paintFrame(painter, screenFrame());
}

// Paints one piece of an item, either a placed one or the copy being dragged. The body is filled
// first, then the caption, track bar and texts are painted clipped to the shape, and the outline
// comes last without that clip.
void PlannerDayView::paintItem(QPainter& painter, const PlannerItem& item, const QRectF& rect) const
{
    const bool selected = item.key == m_selectedKey;
    // The dimmed look follows m_flashOn, so all flashing items change together; the others ignore
    // it.
    const bool dimmed = item.flashing && !m_flashOn;
    QColor colour = item.color;
    if (dimmed)
        colour = colour.lighter(160);
    QPainterPath shape;
    switch (item.shape) {
    case PlannerItem::Shape::Rounded:
        shape.addRoundedRect(rect, 5, 5);
        break;
    case PlannerItem::Shape::Rectangle:
        shape.addRect(rect);
        break;
    case PlannerItem::Shape::Skew: {
        // The slant is at most a quarter of the width, so narrow pieces keep their form: a width
        // of 20 slants by 5, a width of 100 by 8.
        const double skew = std::min(8.0, rect.width() / 4);
        shape.moveTo(rect.left() + skew, rect.top());
        shape.lineTo(rect.right(), rect.top());
        shape.lineTo(rect.right() - skew, rect.bottom());
        shape.lineTo(rect.left(), rect.bottom());
        shape.closeSubpath();
        break;
    }
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, selected ? item.selectedBackground : item.background);
    // Intersecting keeps the grid clip that paintFrame has set; replacing it would let a partly
    // scrolled item paint over the captions and the sidebar.
    painter.setClipPath(shape, Qt::IntersectClip);
    // The caption bar in the item's colour, a track bar down the left.
    const int captionHeight = std::min<int>(int(rect.height()), kRow - 4);
    // A piece lower than a full caption bar is all caption, since the bar's height is capped at
    // that of the piece.
    const QRectF caption(rect.left(), rect.top(), rect.width(), captionHeight);
    painter.fillRect(caption, colour);
    if (item.trackbar)
        painter.fillRect(QRectF(rect.left(), rect.top(), 5, rect.height()), colour);
    painter.setFont(PlannerPixelFont(font(), 12, true));
    // Tested on the colour after dimming, so the text may switch between white and black as the
    // item flashes.
    painter.setPen(colour.lightness() < 150 ? Qt::white : Qt::black);
    painter.drawText(
        caption.adjusted(7, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(item.subject, Qt::ElideRight, int(caption.width()) - 10));
    // Notes are painted only when more than 6 pixels remain below the caption.
    if (rect.height() > captionHeight + 6) {
        painter.setFont(PlannerPixelFont(font(), 11));
        painter.setPen(selected ? item.selectedFont : QColor(Qt::black));
        painter.drawText(rect.adjusted(8, captionHeight + 2, -3, -2),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, item.notes);
    }
    painter.restore();
    // The restore above has dropped the clip to the shape. A pen is centred on its path, so with
    // that clip the outer half of the outline would be cut off.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(selected ? QColor(Qt::black) : colour.darker(130), selected ? 2 : 1));
    painter.drawPath(shape);
    painter.restore();
}

// Layers go from back to front: cells, items, the dragged item, the current time, then the
// captions, sidebar and footer, each band under its own clip. The column width and row height must
// not be zero, as both are divisors here.
void PlannerDayView::paintFrame(QPainter& painter, const Frame& frame) const
{
    const QRect area = frame.area;
    const QRect grid = gridRect(frame);
    const int colW = frame.columnWidth;
    const int rowH = frame.rowHeight;
    const QDateTime current = now();
    const int today = int(m_firstDay.daysTo(current.date()));
    const bool todayShown = today >= 0 && today < m_days;
    // With 30-minute slots, 10:45 is minute 645 and falls in slot 21.
    const int nowSlot = (current.time().msecsSinceStartOfDay() / 60000) / m_slotMinutes;

    painter.fillRect(area, Qt::white);
    const int firstDay = std::max(0, frame.dx / colW);
    // The last index is inclusive and may lie just past the right edge, so it is capped: 700
    // pixels of 100-pixel columns give 7, which becomes 6 in a week view.
    const int lastDay = std::min(m_days - 1, (frame.dx + grid.width()) / colW);
    const int firstRow = std::max(frame.firstSlot, frame.dy / rowH);
    const int lastRow = std::min(frame.lastSlot, (frame.dy + grid.height()) / rowH);
    auto columnX = [&](int day) { return grid.left() + day * colW - frame.dx; };
    auto rowY = [&](int slot) { return grid.top() + slot * rowH - frame.dy; };
    auto selected = [&](int day, int slot) {
        auto inRange = [&](const SlotRange& range) {
            return range.day == day && slot >= range.first && slot <= range.last;
        };
        return inRange(m_selection) || std::any_of(m_ranges.begin(), m_ranges.end(), inRange);
    };

    // Slots.
    painter.save();
    painter.setClipRect(grid);
    for (int day = firstDay; day <= lastDay; ++day) {
        for (int slot = firstRow; slot <= lastRow; ++slot) {
            const QRect cell(columnX(day), rowY(slot), colW, rowH);
            const int minutes = slot * m_slotMinutes;
            // Later tests override earlier ones: the current slot replaces the business or
            // off-hours shade, and a selection replaces both.
            QColor back = (minutes >= kBusinessStart && minutes < kBusinessEnd) ? QColor(Qt::white)
                                                                                : kOffHours;
            if (todayShown && day == today && slot == nowSlot)
                back = kNowSlot;
            if (selected(day, slot))
                back = kSelected;
            painter.fillRect(cell, back);
            // The line lies at the slot's bottom, so the slot's end is tested: with 30-minute
            // slots, slot 1 ends at minute 60 and gets the hour line.
            const bool hour = (minutes + m_slotMinutes) % 60 == 0;
            painter.setPen(hour ? kHourLine : kGridLine);
            painter.drawLine(cell.bottomLeft(), cell.bottomRight());
        }
        painter.setPen(kHourLine);
        // Drawn on the column's own last pixel; one pixel further right, the next day's cells
        // would paint over it.
        painter.drawLine(columnX(day + 1) - 1, grid.top(), columnX(day + 1) - 1, grid.bottom());
    }
    // Items; the one being dragged is drawn where it would land.
    for (const Placed& placed : m_placed) {
        // The placement holds an index into the item list, so it must be laid out again whenever
        // that list changes.
        const PlannerItem& item = items()[placed.item];
        // Compared by key, so all pieces of an item that spans several days are hidden during the
        // drag.
        if (m_drag != Drag::None && m_drag != Drag::Select && item.key == m_dragOrigin.key)
            continue;
        const QRect rect = viewRect(placed, frame);
        if (rect.intersects(grid))
            paintItem(painter, item, rect);
    }
    // The dragged copy is not in the item list, hence the index -1; its pieces are worked out at
    // each paint and lie above the other items.
    if (m_drag != Drag::None && m_drag != Drag::Select)
        for (const Placed& piece : place(m_dragItem, -1))
            paintItem(painter, m_dragItem, viewRect(piece, frame));
    // The current time.
    const double nowRow = rowOf(current, std::max(today, 0));
    // Computed outside the test because the sidebar's mark uses it too. At row 21.5 with 20-pixel
    // rows, the line is 430 pixels below the top of the unscrolled grid.
    const int nowY = grid.top() + int(nowRow * rowH) - frame.dy;
    if (todayShown) {
        painter.setPen(QPen(kNowLine, 2));
        painter.drawLine(columnX(today), nowY, columnX(today + 1) - 2, nowY);
    }
    painter.restore();

    // Day captions.
    painter.save();
    // The clip keeps horizontally scrolled captions out of the corner above the sidebar.
    painter.setClipRect(QRect(grid.left(), area.top(), grid.width(), kHeader));
    painter.setFont(PlannerPixelFont(font(), kHeaderPixels, true));
    for (int day = firstDay; day <= lastDay; ++day) {
        const QRect cell(columnX(day), area.top(), colW, kHeader);
        painter.fillRect(cell, day == today ? kTodayHeader : kHeaderBack);
        painter.setPen(kHourLine);
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        painter.drawText(cell.adjusted(kHeaderPadding, 0, -kHeaderPadding, 0), Qt::AlignCenter,
                         fittedDayCaption(m_firstDay.addDays(day), colW));
    }
    painter.restore();

    // Time sidebar: labels, occupied slots, the current time.
    const QRect sidebar(area.left(), grid.top(), kSidebar, grid.height());
    painter.save();
    painter.setClipRect(sidebar);
    painter.fillRect(sidebar, kHeaderBack);
    for (int slot = firstRow; slot <= lastRow; ++slot) {
        const QRect cell(sidebar.left(), rowY(slot), kSidebar, rowH);
        const bool hourStart = (slot * m_slotMinutes) % 60 == 0;
        // value() yields false for a slot beyond the end of the list, so a shorter list is
        // harmless.
        if (m_occupied.value(slot))
            painter.fillRect(QRect(cell.right() - 5, cell.top(), 5, rowH), QColor(0, 120, 215));
        painter.setFont(PlannerPixelFont(font(), hourStart ? 12 : 10, hourStart));
        painter.setPen(Qt::black);
        // The right margin of 9 keeps the label clear of the 5-pixel occupied bar.
        painter.drawText(cell.adjusted(2, 0, -9, 0), Qt::AlignRight | Qt::AlignVCenter,
                         slotLabel(slot));
        painter.setPen(kGridLine);
        painter.drawLine(cell.bottomLeft(), cell.bottomRight());
    }
    // Beside the labels, not through them: a small mark at the edge next to the line.
    if (todayShown) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kNowLine);
        // The tip touches the grid's left edge at the height of the line; the sidebar clip hides
        // the mark when that time is scrolled out of view.
        const QPointF tip(sidebar.right() + 1, nowY);
        painter.drawPolygon(QPolygonF{tip, tip + QPointF(-kNowMarker, -kNowMarker / 2.0),
                                      tip + QPointF(-kNowMarker, kNowMarker / 2.0)});
    }
    painter.restore();

    // Completion footer.
    const QRect footer(grid.left(), grid.bottom() + 1, grid.width(), kFooter);
    painter.save();
    painter.setClipRect(footer);
    painter.setFont(PlannerPixelFont(font(), 11));
    for (int day = firstDay; day <= lastDay; ++day) {
        const QRect cell(columnX(day), footer.top(), colW, kFooter);
        const int done = completion(day);
        painter.fillRect(cell, kHeaderBack);
        // The bar grows from the left in whole pixels: 75 percent of a 120-pixel column fills 90.
        painter.fillRect(QRect(cell.left(), cell.top(), cell.width() * done / 100, cell.height()),
                         QColor(150, 210, 150));
        painter.setPen(kHourLine);
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::black);
        painter.drawText(cell, Qt::AlignCenter, QString::asprintf("%d%%", done));
    }
    painter.restore();
    // The corners beside the captions and the footer.
    painter.fillRect(QRect(area.left(), area.top(), kSidebar, kHeader), kHeaderBack);
    painter.fillRect(QRect(area.left(), footer.top(), kSidebar, kFooter), kHeaderBack);
}

int PlannerDayView::print(QPainter& painter, const PageGeometry& page, const NewPage& newPage) const
{
    // Screen pixels scaled to the printer's resolution, so the printout looks like the view.
    const double scale = page.dpiX / 96.0;
    // The page is measured in 96-dpi pixels: at 600 dpi the scale is 6.25, so 4800 dots become
    // 768.
    const int width = int(page.width / scale);
    const int height = int(page.height / scale);
    // At least one row per page, or the loop below would not advance on a very low page.
    const int rowsPerPage = std::max(1, (height - kHeader - kFooter) / kRow);
    Frame frame;
    frame.columnWidth = std::max(1, (width - kSidebar) / m_days);
    frame.rowHeight = kRow;
    int pages = 0;
    for (int first = 0; first < slotCount(); first += rowsPerPage) {
        // The first page must already be open, as newPage is called only between pages. When it
        // returns false, printing stops and the pages painted so far are returned.
        if (pages > 0 && !newPage())
            break;
        // The last page takes what is left: 48 slots at 20 per page print as 20, 20 and 8, and the
        // area shrinks to match.
        const int rows = std::min(rowsPerPage, slotCount() - first);
        frame.area =
            QRect(0, 0, kSidebar + frame.columnWidth * m_days, kHeader + rows * kRow + kFooter);
        // Acts as a scroll offset that brings the page's first slot to the top of the grid.
        frame.dy = first * kRow;
        frame.firstSlot = first;
        frame.lastSlot = first + rows - 1;
        // Scaling multiplies the current transform, so without the restore each page would be
        // larger than the one before.
        painter.save();
        painter.scale(scale, scale);
        paintFrame(painter, frame);
        painter.restore();
        ++pages;
    }
    return pages;
}

} // namespace duv
