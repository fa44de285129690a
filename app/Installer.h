#pragma once
// Lays out a data root on a machine that has none, as an installation would: the folders,
// the planner database with its table, and the placeholder pictures.
#include <QString>

namespace duv {

bool InstallDataRoot(QString* error);

} // namespace duv
