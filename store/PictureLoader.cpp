/*
 * Loads a record's picture into a label and reports the outcome as a PictureLoad value.
 * LoadPictureQuietly does the work without a word to the user; LoadPicture calls it and turns the
 * missing and undecodable cases into messages.
 */
#include "store/PictureLoader.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QStringList>

namespace duv {

PictureLoad LoadPictureQuietly(QLabel* picture, const QString& path)
{
    // Clearing comes before the checks, so a failure leaves the label empty instead of showing the
    // previous picture.
    if (picture)
        picture->clear();
    if (path.trimmed().isEmpty())
        return PictureLoad::NoPath;
    const QString file = RecordFilePath(path);
    if (!QFileInfo(file).isFile())
        return PictureLoad::Missing;

    QImageReader reader(file);
    // Applies the orientation stored in the file; without it some photos would appear turned.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return PictureLoad::Unsupported;
    // Without a label the file is still decoded, so the result stays meaningful.
    if (picture) {
        // A 400x300 picture in a 100x100 label is shown as 100x75.
        const QSize box = picture->contentsRect().size();
        // A label not laid out yet has no size to fit into; it gets the picture as it is.
        const QImage shown = box.isEmpty()
                                 ? image
                                 : image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        picture->setPixmap(QPixmap::fromImage(shown));
    }
    return PictureLoad::Loaded;
}

bool LoadPicture(QLabel* picture, const QString& path)
{
    switch (LoadPictureQuietly(picture, path)) {
    case PictureLoad::Loaded:
        return true;
    case PictureLoad::NoPath:
        return false;
    case PictureLoad::Missing:
        dialogs().showMessage(QStringLiteral("Image file missing: ") + path);
        return false;
    case PictureLoad::Unsupported:
        dialogs().showMessage(QStringLiteral("Image format not supported: ") + path);
        return false;
    }
    return false;
}

QString PictureFileFilter()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Pictures (%1);;All files (*)").arg(patterns.join(QLatin1Char(' ')));
}

} // namespace duv
