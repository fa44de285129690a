/*
 * Builds the file chooser's picture filter from the formats Qt reports at run time, followed by an
 * all-files choice.
 */
#include "store/PictureFileFilter.h"

#include <QImageReader>
#include <QStringList>

namespace duv {

QString PictureFileFilter()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Pictures (%1);;All files (*)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace duv
