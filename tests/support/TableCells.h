#pragma once
// Every cell of a table, each row as wide as the table: rows hold only the cells they were
// given, and a test compares what the user sees, not how it is held.
#include "store/GridTable.h"

namespace duv::test {

inline QList<QStringList> cellsOf(const GridTable& table)
{
    QList<QStringList> rows;
    rows.reserve(table.rowCount());
    for (int r = 0; r < table.rowCount(); ++r)
        rows << table.row(r);
    return rows;
}

} // namespace duv::test
