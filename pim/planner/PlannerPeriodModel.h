#pragma once
// The items a planner view shows: the rows of the planner table that fall in the view's period,
// read once per period change or table change, never while painting. An item's display
// properties (colour, shape, flashing …) are not stored; they come with the items from
// PlannerItems, which keeps them for both views and the alarms.
#include "pim/planner/PlannerItems.h"

#include <QDateTime>
#include <QFont>
#include <QRect>
#include <QList>
#include <QRect>
#include <QString>
#include <functional>

class QEvent;
class QRect;
class QWidget;

namespace duv {

// Where a view takes "now" from: the real clock, or a fixed time in tests.
using PlannerClock = std::function<QDateTime()>;
PlannerClock SystemPlannerClock();

class PlannerPeriodModel
{
public:
    explicit PlannerPeriodModel(PlannerItems& store) : m_store(store) {}

    PlannerItems& store() const { return m_store; }

    // Loads the items overlapping [from, to).
    void load(const QDateTime& from, const QDateTime& to);
    // Reads the same period again (the table changed).
    void reload() { load(m_from, m_to); }

    QDateTime from() const { return m_from; }
    QDateTime to() const { return m_to; }
    const QList<PlannerItem>& items() const { return m_items; }
    const PlannerItem* find(const QString& key) const;

    // Opens the item editor on a loaded item and posts the change. Failed: the table kept the
    // item as it was and the view should reload what it holds.
    enum class EditResult { Cancelled, Stored, Failed };
    EditResult edit(QWidget* parent, const QString& key);

private:
    PlannerItems& m_store;
    QDateTime m_from;
    QDateTime m_to;
    QList<PlannerItem> m_items;
};

// The views' texts are sized in pixels so the slot grid and the text keep in step.
QFont PlannerPixelFont(const QFont& base, int pixels, bool bold = false);

// The hover balloon of an item: its title is the start and end as "hh:nn" joined by " - ";
// its text the start and end as "hh:nn:ss ampm" joined by " - ", a blank line (the views differ
// in its line ends) and the notes.
QString PlannerBalloonTitle(const PlannerItem& item);
QString PlannerBalloonText(const PlannerItem& item, const QString& blankLine);
// The balloon as the tool tip shows it: the title in bold above the text.
QString PlannerBalloonHtml(const QString& title, const QString& text);
// Answers a tool-tip event over a view: the balloon of the item under the pointer (text made
// by balloonText), or none off the items. rect: where the balloon stays while the pointer does.
void ShowPlannerBalloon(QEvent* event, const PlannerItem* item,
                        QString (*balloonText)(const PlannerItem&), QWidget* view,
                        const QRect& rect = {});

// Lays items of one day side by side where they overlap: the lane of each item and the number of
// lanes of its group of overlapping items. Items with the same times get lanes of their own.
struct PlannerLane
{
    int item = -1; // index into the list given
    int lane = 0;
    int lanes = 1;
};
// spans: each item's (start, end) in the day, in any unit; an empty span counts as minLength.
QList<PlannerLane> PlannerLanes(const QList<QPair<double, double>>& spans, double minLength);

} // namespace duv
