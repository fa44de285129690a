/*
 * Opens the planner's SQLite file under one named connection that the rest of the run shares, and
 * creates or probes such files under short-lived names of their own. open must succeed before the
 * handle from database is of use.
 */
#include "pim/planner/PlannerStore.h"

#include "platform/Paths.h"

#include <QSqlError>
#include <QSqlQuery>

namespace duv {

QString PlannerStore::path()
{
    return DataPath(QStringLiteral("Database/DUVPlanner.mdb"));
}

bool PlannerStore::create(const QString& file, QString* error)
{
    const QString name = QStringLiteral("DUVPlannerCreate");
    bool ok = false;
    {
        // The inner block ends the database handle and the query before removeDatabase, which
        // needs the connection to be out of use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            // An existing table and its rows are kept, and the call still succeeds.
            ok = query.exec(QStringLiteral(
                "CREATE TABLE IF NOT EXISTS DUVPlanner (KEYFIELD TEXT PRIMARY KEY, "
                "STARTTIME DATETIME, ENDTIME DATETIME, SUBJECT TEXT, NOTES TEXT)"));
            if (!ok && error)
                *error = query.lastError().text();
            db.close();
        } else if (error) {
            *error = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool PlannerStore::hasTable(const QString& file)
{
    const QString name = QStringLiteral("DUVPlannerCheck");
    bool found = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        // Read-only mode also keeps SQLite from creating a missing file. The option counts only if
        // set before open.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            found = db.tables().contains(QStringLiteral("DUVPlanner"), Qt::CaseInsensitive);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return found;
}

bool PlannerStore::open(QString* error)
{
    // A registered connection is reused, because adding the same name again would replace it.
    // Passing false keeps the lookup from opening it.
    QSqlDatabase db = QSqlDatabase::contains(connectionName())
                          ? QSqlDatabase::database(connectionName(), false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName());
    db.setDatabaseName(path());
    if (db.open())
        return true;
    if (error)
        *error = db.lastError().text();
    return false;
}

void PlannerStore::close()
{
    // The connection stays registered, so open can use it again.
    if (QSqlDatabase::contains(connectionName()))
        QSqlDatabase::database(connectionName(), false).close();
}

QSqlDatabase PlannerStore::database() const
{
    return QSqlDatabase::database(connectionName(), false);
}

} // namespace duv
