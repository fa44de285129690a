/*
 * Loads the file into a scratch table, turns a failed load or too many columns into one error box,
 * and returns the rows for the caller to put in, as the target table is only read.
 */
#include "store/TableImport.h"

#include "platform/Dialogs.h"
#include "store/GridTable.h"
#include "store/TableFile.h"

namespace duv {

std::optional<GridRows> ReadImportRows(const QString& path, const GridTable& table, int columns,
                                       const ImportWords& words)
{
    GridTable incoming(columns);
    QString error;
    const LoadResult result = LoadTable(incoming, path, &error);
    if (result == LoadResult::Missing)
        error = QStringLiteral("%1 does not exist.").arg(path);
    else if (result == LoadResult::Empty)
        error = (QStringLiteral("%1 holds no ") + words.records + QLatin1Char('.')).arg(path);
    else if (result == LoadResult::Loaded && incoming.columnCount() > columns)
        error = (QStringLiteral("%1 has %2 columns; ") + words.tableHas + QStringLiteral(" %3."))
                    .arg(path)
                    .arg(incoming.columnCount())
                    .arg(columns);
    // A file that is too wide still counts as Loaded, so the text is tested too: 5 columns where 4
    // are allowed stops here.
    if (result != LoadResult::Loaded || !error.isEmpty()) {
        dialogs().showError(words.errorPrefix + error);
        return std::nullopt;
    }
    GridRows rows = incoming.rows();
    // Overwrites the file's first record whatever it holds, so its data must start at the second.
    rows[0] = GridRow(table.row(0));
    return rows;
}

} // namespace duv
