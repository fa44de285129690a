/*
 * Loads the items of one period from the store, lays overlapping ones out in lanes and builds the
 * texts of their hover balloons. A view calls load first. find and edit then work on the loaded
 * list alone, so a key outside the period is unknown to them. The layout and balloon functions
 * hold no state and work from their arguments.
 */
#include "pim/planner/PlannerPeriodModel.h"

#include "pim/planner/PlannerItemEditor.h"

#include <QHelpEvent>
#include <QToolTip>
#include <algorithm>

namespace duv {

PlannerClock SystemPlannerClock()
{
    return [] { return QDateTime::currentDateTime(); };
}

void PlannerPeriodModel::load(const QDateTime& from, const QDateTime& to)
{
    // The period is kept so that reload can ask for it again.
    m_from = from;
    m_to = to;
    m_items = m_store.items(from, to);
}

const PlannerItem* PlannerPeriodModel::find(const QString& key) const
{
    // Pointers returned here lead into the loaded list and end with the next load.
    if (key.isEmpty())
        return nullptr;
    for (const PlannerItem& item : m_items)
        if (item.key == key)
            return &item;
    return nullptr;
}

QString PlannerBalloonTitle(const PlannerItem& item)
{
    // The title uses the 24-hour clock and the text the 12-hour one: 13:05 gives "13:05" here and
    // "01:05:00 PM" there.
    const QString format = QStringLiteral("HH:mm");
    return item.start.toString(format) + QStringLiteral(" - ") + item.end.toString(format);
}

QString PlannerBalloonText(const PlannerItem& item, const QString& blankLine)
{
    const QString format = QStringLiteral("hh:mm:ss AP");
    return item.start.toString(format) + QStringLiteral(" - ") + item.end.toString(format) +
           blankLine + item.notes;
}

QString PlannerBalloonHtml(const QString& title, const QString& text)
{
    // Escaping comes first, or the inserted breaks would be escaped too. "\r\n" is replaced before
    // its single characters, otherwise it would give two breaks.
    QString body = text.toHtmlEscaped();
    body.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    body.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    return QStringLiteral("<b>") + title.toHtmlEscaped() + QStringLiteral("</b><br>") + body;
}

QList<PlannerLane> PlannerLanes(const QList<QPair<double, double>>& spans, double minLength)
{
    QList<int> order(spans.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    // A span shorter than minLength is stretched: (10, 10) with 0.5 ends at 10.5.
    auto endOf = [&](int i) { return std::max(spans[i].second, spans[i].first + minLength); };
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return spans[a].first < spans[b].first; });

    QList<PlannerLane> lanes(spans.size());
    QList<double> laneEnds; // end of the last item in each lane of the current group
    QList<int> group;       // items of the current group of overlapping items
    double groupEnd = -1e300;
    auto closeGroup = [&] {
        for (int i : group)
            lanes[i].lanes = int(laneEnds.size());
        group.clear();
        laneEnds.clear();
    };
    // Spans (1,3), (2,4), (3,5), (5,6) take lanes 0, 1, 0, 0. The third reuses lane 0, which ended
    // at 3. The fourth starts at the group's end, 5, so the first three get lanes = 2 and it
    // stands alone with 1.
    for (int i : order) {
        if (spans[i].first >= groupEnd)
            closeGroup();
        int lane = 0;
        while (lane < laneEnds.size() && laneEnds[lane] > spans[i].first)
            ++lane;
        if (lane == laneEnds.size())
            laneEnds << endOf(i);
        else
            laneEnds[lane] = endOf(i);
        lanes[i] = PlannerLane{i, lane, 1};
        group << i;
        groupEnd = std::max(groupEnd, endOf(i));
    }
    // The last group has no successor to close it.
    closeGroup();
    return lanes;
}

PlannerPeriodModel::EditResult PlannerPeriodModel::edit(QWidget* parent, const QString& key)
{
    const PlannerItem* found = find(key);
    if (!found)
        return EditResult::Cancelled;
    // The editor works on a copy, so cancelling leaves the loaded item as it was.
    PlannerItem edited = *found;
    if (!EditPlannerItem(parent, edited))
        return EditResult::Cancelled;
    return m_store.changeItem(edited) ? EditResult::Stored : EditResult::Failed;
}

QFont PlannerPixelFont(const QFont& base, int pixels, bool bold)
{
    QFont font(base);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void ShowPlannerBalloon(QEvent* event, const PlannerItem* item,
                        QString (*balloonText)(const PlannerItem&), QWidget* view,
                        const QRect& rect)
{
    if (!item) {
        QToolTip::hideText();
        event->ignore();
        return;
    }
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                       PlannerBalloonHtml(PlannerBalloonTitle(*item), balloonText(*item)), view,
                       rect);
}

} // namespace duv
