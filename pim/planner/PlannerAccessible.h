#pragma once
// Screen readers read the planner's painted views as tables: the day view one row per time
// slot with a column per shown day, the month view one row per week with a column per weekday.
// The first column of each row is its header (the slot's time, the week's number); a day's cell
// reads the subjects of the items in it.

class QWidget;

namespace duv {

// Registers the views' accessible interfaces with Qt; once is enough, more calls do nothing.
void InstallPlannerAccessibility();
// Tells screen readers that a view's cells changed (items, days, slot length, time labels).
void NotifyPlannerTableChanged(QWidget* view);
// Tells screen readers that the keyboard moved to a cell of a view.
void NotifyPlannerCellFocused(QWidget* view, int row, int column);

} // namespace duv
