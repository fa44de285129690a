/*
 * Turns a picture named by a record into an enlarged JPEG in the temporary folder and opens it in
 * the desktop's viewer.
 */
#include "services/LargePicture.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace duv {

bool OpenLargePicture(const QString& cell, const QSize& size)
{
    const QString path = RecordFilePath(cell);
    // An empty cell is refused by itself, whatever path RecordFilePath makes of it.
    if (cell.isEmpty() || !QFileInfo(path).isFile()) {
        dialogs().showMessage(QStringLiteral("Poster not found: ") + cell);
        return false;
    }
    QImageReader reader(path);
    // Applies the orientation stored in the picture, so a photo taken sideways is drawn upright.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        dialogs().showError(QStringLiteral("Image format not supported: ") + cell);
        return false;
    }
    QImage large(size, QImage::Format_RGB32);
    QPainter painter(&large);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(large.rect(), picture);
    // Painting must be finished before the image is saved.
    painter.end();
    // The name is fixed, so each call overwrites the previous large picture.
    const QString target = QDir::tempPath() + QStringLiteral("/Cinevio_LargePoster.jpg");
    if (!large.save(target, "JPG", 95)) {
        dialogs().showError(QStringLiteral("Cannot write \"%1\".").arg(target));
        return false;
    }
    return shell().openFile(target);
}

} // namespace duv
