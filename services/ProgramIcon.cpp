#include "services/ProgramIcon.h"

// Q_INIT_RESOURCE only works from the global namespace.
static void initDesktopResources()
{
    Q_INIT_RESOURCE(desktop);
}

namespace duv {

QIcon ProgramIcon()
{
    // The resources of a static library are linked in only when something asks for them.
    static const bool ready = (initDesktopResources(), true);
    Q_UNUSED(ready);
    // The installed theme icon comes first, so a desktop's own rendering of it is used.
    return QIcon::fromTheme(QStringLiteral("duvbelvix"),
                            QIcon(QStringLiteral(":/desktop/duvbelvix.png")));
}

} // namespace duv
