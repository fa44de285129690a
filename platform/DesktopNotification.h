#pragma once
// A notification on the desktop (the freedesktop notification service on the session bus), so
// what is due is seen when the window is hidden. Nothing happens without a session bus.
#include <QString>

namespace duv {

void NotifyDesktop(const QString& icon, const QString& summary, const QString& body);

} // namespace duv
