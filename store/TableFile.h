#pragma once
// The comma-separated table files and the shared append operation.
#include "store/GridRow.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace duv {

class GridTable;

enum class LoadResult { Loaded, Missing, Empty, Unreadable };

// Replaces the table's rows with the file's records. A missing, empty or unreadable file
// leaves the table as it was; so does a file that would take more memory than a small
// multiple of its size (Unreadable, with the reason).
LoadResult LoadTable(GridTable& table, const QString& path, QString* error = nullptr);

// A table file read into rows that belong to no table yet: reading touches no table, so files
// can be read on any thread, and only ApplyTableFile runs on the table's own thread.
struct TableFileContent
{
    LoadResult result = LoadResult::Missing;
    QString error;
    GridRows rows;
    int columns = 0;
};
// The records of the file at path for a table designed with that many columns.
TableFileContent ReadTableFile(const QString& path, int designColumns);
// Puts what was read into the table as LoadTable does (LoadTable is the two in one).
LoadResult ApplyTableFile(GridTable& table, TableFileContent&& content, QString* error = nullptr);

using TableLoader = std::function<LoadResult(GridTable&, const QString& path, QString* error)>;
// Reads a file as a new table for one that already holds rows (an import, a restore): unlike
// LoadTable, no cell of the old rows survives where a record is shorter. The table changes only
// when the result is Loaded. `load` reads the file (LoadTable when empty).
LoadResult ReloadTable(GridTable& table, const QString& path, QString* error = nullptr,
                       const TableLoader& load = {});
// Writes every row, hidden rows and columns included, atomically, in the encoding the file
// already has (platform/TextFile.h). A failure is shown in the error box and leaves the file
// as it was.
bool SaveTable(const GridTable& table, const QString& path);
// The same without showing anything.
bool WriteTableFile(const GridTable& table, const QString& path, QString* error);
// Fills the first data row when all its editable cells are empty, else adds a row at the end;
// the texts go into the columns after the fixed ones.
void AppendGridRow(GridTable& table, const QStringList& texts);

// The codec itself, for callers that hold text rather than a file.
QString EncodeTableCell(const QString& text);
// The whole table as the file holds it, UTF-8.
QByteArray EncodeTable(const GridTable& table);
// Applies file text to the table as a load does: Loaded, Empty for no records, Unreadable
// (with the reason) for more than the table may take in memory.
LoadResult DecodeTableInto(GridTable& table, const QString& text, QString* error = nullptr);
// The delimiter a load would use for these two records; a null QChar when none occurs.
QChar DetectDelimiter(QStringView first, QStringView second);

} // namespace duv
