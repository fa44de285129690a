/*
 * Looks up per-user strings in QSettings; every lookup goes through the one that trims the value
 * and takes a blank one as unset, so the host and page lookups inherit both.
 */
#include "platform/Settings.h"

#include <QSettings>

namespace duv {

QString UserSetting(const QString& key, const QString& fallback)
{
    const QString value = QSettings().value(key).toString().trimmed();
    return value.isEmpty() ? fallback : value;
}

void SetUserSetting(const QString& key, const QString& value)
{
    QSettings().setValue(key, value);
}

QString HostSetting(const QString& key, const QString& fallback)
{
    QString host = UserSetting(key, fallback);
    // A value made only of slashes comes out empty; the fallback is not tried again.
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}

QString MakerSite()
{
    return HostSetting(QStringLiteral("Hosts/MakerSite"),
                       QStringLiteral("https://www.duvbelvix.example"));
}

QString MakerPage(const QString& role, const QString& defaultPath)
{
    return UserSetting(QStringLiteral("MakerPages/") + role, MakerSite() + defaultPath);
}

} // namespace duv
