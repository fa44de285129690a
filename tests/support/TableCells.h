#pragma once
// Every cell of a table, each row as wide as the table: rows hold only the cells they were
// given, and a test compares what the user sees, not how it is held.
#include "store/GridTable.h"
#include "store/TableFile.h"

namespace duv::test {

inline QList<QStringList> cellsOf(const GridTable& table)
{
    QList<QStringList> rows;
    rows.reserve(table.rowCount());
    for (int r = 0; r < table.rowCount(); ++r)
        rows << table.row(r);
    return rows;
}

// Every cell of a table file as a fresh load reads it; none when it does not load.
inline QList<QStringList> loadedRows(const QString& path, int columns)
{
    GridTable loaded(columns);
    if (LoadTable(loaded, path) != LoadResult::Loaded)
        return {};
    return cellsOf(loaded);
}

} // namespace duv::test
