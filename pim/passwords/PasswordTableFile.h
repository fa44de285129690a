#pragma once
// "PasswordKeeper.csv" on disk. The whole table is encoded as the CSV text every table file
// holds and that text is stored as one protected value (platform/Secrets.h) on one line, so
// nothing of the table can be read from the file without the user's key: not a description,
// not the number of rows or columns beyond the length.
//
// A file from before protection (plain CSV) is read as it is and is protected by the next
// write. A file that is protected but does not open with this user's key (or that the Windows
// program protected), or that holds something else entirely, is reported and is never written
// over: the caller keeps the empty table for the session and the user keeps the file to take
// it where it opens.
#include "store/TableFile.h"

#include <QString>

namespace duv {

class GridTable;

enum class PasswordFileKind {
    Missing,
    Empty,
    Plain,         // readable CSV from before protection
    Protected,     // opened with the user's key
    Undecryptable, // protected, but damaged, protected with another key or by Windows
    Foreign,       // neither: binary content
    Unreadable,    // the file system refused to read it
};

// Replaces the table's rows with the file's records. Missing and Empty leave the table as it
// was, as LoadTable does; Unreadable (error set, kind telling why) as well. kind, when given,
// says what the file held.
LoadResult LoadPasswordTable(GridTable& table, const QString& path, QString* error,
                             PasswordFileKind* kind = nullptr);

// Writes the table protected, atomically. Refuses (error set, file untouched) when the file
// there is one the load would report as Undecryptable, Foreign or Unreadable.
bool WritePasswordTable(const GridTable& table, const QString& path, QString* error);

// What the file at path holds, without keeping any of it.
PasswordFileKind InspectPasswordFile(const QString& path, QString* error = nullptr);

} // namespace duv
