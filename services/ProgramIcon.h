#pragma once
// The program's icon, as the desktop entry and the About and update windows show it.
#include <QIcon>

namespace duv {

QIcon ProgramIcon();

} // namespace duv
