#pragma once
// The planner's database: one SQLite file holding the table "DUVPlanner" with the columns
// KEYFIELD, STARTTIME, ENDTIME, SUBJECT and NOTES. It is opened once at start and stays open.
#include <QSqlDatabase>
#include <QString>

namespace duv {

class PlannerStore
{
public:
    static QString path();
    static QString connectionName() { return QStringLiteral("DUVPlanner"); }

    // Creates the file with its empty table, as an installation does.
    static bool create(const QString& file, QString* error = nullptr);
    // Whether a SQLite file holds the planner's table; read-only, nothing is written.
    static bool hasTable(const QString& file);

    // Opens the database for the run; false (error set) when it cannot be opened.
    bool open(QString* error = nullptr);
    void close();
    QSqlDatabase database() const;
};

} // namespace duv
