#pragma once
// The day view as an HTML page: one table with a column per shown day (its caption on top), a
// row per time slot (the slot's time in the sidebar), and the items in the cells they cover,
// their texts escaped.
#include <QString>

namespace duv {

class PlannerDayView;

struct PlannerHtmlOptions
{
    int tableWidth = 100; // percent of the page
    bool sidebarBold = false;
    bool headerBold = false;
    QString prefix; // markup before the table
    QString suffix; // markup after it

    // What "Save Day Planner to HTML" switches to.
    static PlannerHtmlOptions dayPlanner();
};

QString PlannerDayHtml(const PlannerDayView& view, const PlannerHtmlOptions& options);

// Writes the page; false with the reason when the file could not be written.
bool WritePlannerHtml(const PlannerDayView& view, const PlannerHtmlOptions& options,
                      const QString& path, QString* error = nullptr);

} // namespace duv
