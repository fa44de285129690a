#pragma once
// Lays out a data root on a machine that has none, as an installation would: the folders,
// the planner database with its table, and the placeholder pictures.
#include <QString>

namespace duv {

bool InstallDataRoot(QString* error);

// The program's own read-only data in an existing data root: the holiday year files. Files
// missing there (a data root from an older installation) are laid out again; a user's files
// are never replaced.
bool InstallMissingProgramData(QString* error);

} // namespace duv
