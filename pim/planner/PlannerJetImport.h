#pragma once
// A data root from the Windows program holds the planner database as an Access (Jet) file. At
// start it is read once with libmdb and its items moved into a new SQLite store at the same
// path; the Jet file stays beside it as "DUVPlanner.jet.mdb", never changed or deleted.
#include "pim/planner/PlannerItems.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace duv {

enum class DatabaseKind { SQLite, Jet, Other };

// What a database file is, by its first bytes.
DatabaseKind DatabaseKindOf(const QString& path);

// Which table of a Jet file to read and which of its columns, in the order a row holds them.
// Names match without case, as Access matches them.
struct JetTableMap
{
    QString table;
    QStringList columns;
};

// One row in the order of the map's columns: a date-time column as its wall-clock QDateTime
// (no zone), every other column as the text libmdb gives for it; an empty date-time is null.
using JetRow = QVariantList;

// Every row of the mapped table; nullopt (error set) when the file cannot be read or lacks the
// table or a column. The file is opened read-only.
std::optional<QList<JetRow>> ReadJetTable(const QString& path, const JetTableMap& map,
                                          QString* error = nullptr);
bool JetHasTable(const QString& path, const QString& table);

// The Windows planner's table with its five columns, in the order PlannerItemFromJetRow reads.
JetTableMap PlannerJetMap();
PlannerItem PlannerItemFromJetRow(const JetRow& row);

// Moves the rows of the Jet file at path into a new SQLite store at path and renames the Jet
// file to "DUVPlanner.jet.mdb" beside it. The store is built in a temporary file and swapped in
// only when complete; on any failure (error set) every file is left as it was. Returns the
// number of items stored. A row without a key, or with one an earlier row has, gets a new key.
std::optional<int> ImportJetPlanner(const QString& path, const JetTableMap& map = PlannerJetMap(),
                                    QString* error = nullptr);

// Makes the planner database at path (which exists) ready for the run: a Jet file is imported
// through the map once and the count told; a file that is neither SQLite nor Jet, or lacks the
// planner table, is refused with a message naming it. False when the program must not start;
// then nothing has been written.
bool PreparePlannerDatabase(const QString& path, const JetTableMap& map = PlannerJetMap());

} // namespace duv
