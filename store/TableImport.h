#pragma once
// An import that replaces a table's rows with the records of a CSV file the user picked.
#include "store/GridRow.h"

#include <QString>
#include <optional>

namespace duv {

class GridTable;

// How an import names what it reads in its errors.
struct ImportWords
{
    QString records;     // "contacts": "… holds no contacts."
    QString tableHas;    // "the contact list has": "… has 17 columns; the contact list has 16."
    QString errorPrefix; // put before every error
};

// The file's records with the table's own header row on top, for a table of `columns` columns.
// nullopt when the file is missing, unreadable or holds nothing, or has more columns than the
// table (they would be cut off at the next save); the error has been shown.
std::optional<GridRows> ReadImportRows(const QString& path, const GridTable& table, int columns,
                                       const ImportWords& words);

} // namespace duv
