/*
 * Builds a day view as one HTML string, row by row, and can write it to a file. The view supplies
 * the days, slots, labels and items, and the options supply widths, bold and surrounding markup.
 * For each cell the item list is scanned for items that overlap its slot, so rows need no
 * knowledge of each other.
 */
#include "pim/planner/PlannerHtml.h"

#include "pim/planner/PlannerDayView.h"
#include "platform/TextFile.h"
#include "services/HtmlExport.h"

namespace duv {

namespace {

const QString kEol = QStringLiteral("\r\n");

// Expects text that is already escaped; escaping afterwards would turn the tags themselves into
// visible text.
QString bold(const QString& html, bool on)
{
    return on ? QStringLiteral("<b>") + html + QStringLiteral("</b>") : html;
}

} // namespace

PlannerHtmlOptions PlannerHtmlOptions::dayPlanner()
{
    PlannerHtmlOptions options;
    options.tableWidth = 80;
    options.sidebarBold = true;
    options.headerBold = true;
    options.prefix = QStringLiteral("<CENTER>");
    return options;
}

QString PlannerDayHtml(const PlannerDayView& view, const PlannerHtmlOptions& options)
{
    // The arg() call binds to the table tag's literal alone, so a percent sign in the prefix stays
    // as it is. A width of 80 gives width="80%".
    QString html = QStringLiteral("<!DOCTYPE html>") + kEol +
                   QStringLiteral("<html><head><meta charset=\"utf-8\"><title>Day Planner</title>"
                                  "</head>") +
                   kEol + QStringLiteral("<body>") + kEol + options.prefix + kEol +
                   QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                                  "width=\"%1%\">")
                       .arg(options.tableWidth) +
                   kEol;

    html += QStringLiteral("<tr><th></th>");
    for (int day = 0; day < view.dayCount(); ++day)
        html += QStringLiteral("<th style=\"font-weight:normal\">") +
                bold(HtmlText(PlannerDayView::dayCaption(view.firstDay().addDays(day))),
                     options.headerBold) +
                QStringLiteral("</th>");
    html += QStringLiteral("</tr>") + kEol;

    const QList<PlannerItem>& items = view.items();
    for (int slot = 0; slot < view.slotCount(); ++slot) {
        html += QStringLiteral("<tr><td nowrap>") +
                bold(HtmlText(view.slotLabel(slot)), options.sidebarBold) + QStringLiteral("</td>");
        for (int day = 0; day < view.dayCount(); ++day) {
            const QDateTime from = view.slotStart(day, slot);
            // The last row asks for the slot after the last one, which is where its own slot ends.
            const QDateTime to = view.slotStart(day, slot + 1);
            const QDateTime dayStart = view.slotStart(day, 0);
            QString cell;
            QString colour;
            for (const PlannerItem& item : items) {
                // An item without length gets one second, or the overlap test would drop it: 9:00
                // to 9:00 counts as ending 9:00:01 and shows in the 9:00 slot. Ends are exclusive,
                // so an item ending at 10:00 leaves the 10:00 slot free.
                const QDateTime end = item.end > item.start ? item.end : item.start.addSecs(1);
                if (item.start >= to || end <= from)
                    continue;
                // Where several items share a cell, the last one in the list decides the colour.
                colour = item.color.lighter(170).name();
                // The text goes in the item's first cell of each day; the rest are coloured.
                if (item.start >= from || (slot == 0 && item.start < dayStart)) {
                    if (!cell.isEmpty())
                        cell += QStringLiteral("<hr>");
                    cell += QStringLiteral("<b>") + HtmlText(item.subject) +
                            QStringLiteral("</b><br>") + HtmlText(item.notes);
                }
            }
            html += colour.isEmpty() ? QStringLiteral("<td>")
                                     : QStringLiteral("<td bgcolor=\"%1\">").arg(colour);
            html += (cell.isEmpty() ? QStringLiteral("&nbsp;") : cell) + QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>") + kEol;
    }
    html += QStringLiteral("</table>") + kEol + options.suffix + kEol +
            QStringLiteral("</body></html>") + kEol;
    return html;
}

bool WritePlannerHtml(const PlannerDayView& view, const PlannerHtmlOptions& options,
                      const QString& path, QString* error)
{
    return WriteTextFile(path, PlannerDayHtml(view, options), error);
}

} // namespace duv
