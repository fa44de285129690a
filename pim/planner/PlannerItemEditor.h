#pragma once
// The planner's item editor, "Edit item : " + the item's span. Shown modally over the views.
#include "pim/planner/PlannerItems.h"

class QWidget;

namespace duv {

// Edits the item in place; true when the user confirmed (the caller then posts the change),
// false when cancelled (the item is left as it came).
bool EditPlannerItem(QWidget* parent, PlannerItem& item);

// The editor's caption: start " - " end as times, with the dates added when the item starts
// and ends on different days.
QString PlannerItemCaption(const PlannerItem& item);

} // namespace duv
