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

QString MakerSite()
{
    QString site = UserSetting(QStringLiteral("Hosts/MakerSite"),
                               QStringLiteral("https://www.duvbelvix.example"));
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site;
}

QString MakerPage(const QString& role, const QString& defaultPath)
{
    return UserSetting(QStringLiteral("MakerPages/") + role, MakerSite() + defaultPath);
}

} // namespace duv
