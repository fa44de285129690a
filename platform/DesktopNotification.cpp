/*
 * Sends one Notify call to the desktop's notification service over the session bus and returns
 * without learning whether it was shown.
 */
#include "platform/DesktopNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace duv {

void NotifyDesktop(const QString& icon, const QString& summary, const QString& body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The order and integer types must match the Notify signature: 0 replaces no earlier
    // notification, and -1 leaves the display time to the service.
    call << QStringLiteral("DUV Belvix") << uint(0) << icon << summary << body << QStringList()
         << QVariantMap() << int(-1);
    bus.send(call); // no answer awaited: a missing notification service must not block
}

} // namespace duv
