#pragma once
// What happens between the launch and the first user action, and between closing the main
// window and the end of the process: every file the suite loads at start and writes at close,
// in their fixed order, in one place.
#include "store/TableFile.h"

#include <QFuture>
#include <QHash>
#include <QString>
#include <QStringList>

namespace duv {

class GridTable;
class PlannerStore;
class SuiteData;

class Lifecycle
{
public:
    Lifecycle(SuiteData& data, PlannerStore& planner) : m_data(data), m_planner(planner) {}

    // The main window's creation steps. False when the planner database is missing: the
    // message has been shown and nothing may run or be written after it.
    bool create();
    // What the secondary windows load when they are created.
    void loadSecondaryWindowData();
    // Start-up steps that wait for the window to be visible.
    void firstShow();

    enum class CloseMode {
        Window, // the user closed: an error is shown and stops the close
        Signal  // nobody may be there: messages go to standard error, every file is tried
    };
    // Writes everything back in the fixed order; true when every write succeeded.
    bool close(CloseMode mode);

private:
    // Starts reading a table file on the thread pool; loadTable then takes what was read.
    void startReading(const GridTable& table, const QString& relative);
    void loadTable(GridTable& table, const QString& relative);
    template <typename T, typename Reader>
    bool loadWith(T& target, const QString& relative, Reader read);
    void loadText(QString& text, const QString& relative);
    void loadLockText(QString& text, const QString& relative);
    void loadLineList(QStringList& list, const QString& relative);
    void reportUnreadable(const QString& path, const QString& error);
    void prepareTables();

    SuiteData& m_data;
    PlannerStore& m_planner;
    QHash<QString, QFuture<TableFileContent>> m_reading;
};

} // namespace duv
