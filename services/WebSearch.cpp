#include "services/WebSearch.h"

#include "platform/Settings.h"

namespace duv {

QString EncodeQueryText(const QString& words, Blanks blanks)
{
    // QUrl escapes all but the unreserved marks; a kept blank is then turned into "+".
    if (blanks == Blanks::Percent)
        return QString::fromLatin1(QUrl::toPercentEncoding(words));
    return QString::fromLatin1(QUrl::toPercentEncoding(words, " "))
        .replace(QLatin1Char(' '), QLatin1Char('+'));
}

QUrl WebSearchUrl(const WebSearch& site, const QString& words, Blanks blanks, const QString& more)
{
    const QString host = HostSetting(QStringLiteral("Hosts/") + QLatin1String(site.service),
                                     QLatin1String(site.defaultHost));
    return QUrl(host + QLatin1String(site.search) + EncodeQueryText(words, blanks) + more +
                QLatin1String(site.tail));
}

} // namespace duv
