#include "media/lyrics/Mp3Rename.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace duv {

namespace {

bool sameFileSystem(const QString& file, const QString& folder)
{
    struct stat a
    {
    };
    struct stat b
    {
    };
    return ::stat(QFile::encodeName(file).constData(), &a) == 0 &&
           ::stat(QFile::encodeName(folder).constData(), &b) == 0 && a.st_dev == b.st_dev;
}

// Across file systems a rename is a copy and a removal: the source goes only once a copy of
// its full size stands at the destination, and the copy goes again when the source cannot.
bool moveAcross(const QString& source, const QString& destination)
{
    if (!QFile::copy(source, destination))
        return false;
    if (QFileInfo(destination).size() != QFileInfo(source).size() || !QFile::remove(source)) {
        QFile::remove(destination);
        return false;
    }
    return true;
}

} // namespace

Mp3Rename RenameMp3File(const QString& oldName, const QString& newName)
{
    Mp3Rename result;
    const QString oldText = oldName.trimmed();
    const QString newText = newName.trimmed();
    if (oldText.isEmpty() || newText.isEmpty()) {
        result.outcome = Mp3Rename::NameMissing;
        return result;
    }
    result.source = RecordFilePath(oldText);
    if (!QFileInfo(result.source).isFile()) {
        result.source = oldText;
        result.outcome = Mp3Rename::SourceMissing;
        return result;
    }

    const bool hasFolder =
        newText.contains(QLatin1Char('/')) || newText.contains(QLatin1Char('\\'));
    QString destination = hasFolder ? RecordFilePath(newText)
                                    : QFileInfo(result.source).absoluteDir().filePath(newText);
    const QFileInfo named(destination);
    if (named.suffix().toLower() != QLatin1String("mp3")) {
        // The extension is what follows the last dot of the name; a name without one gains it.
        const QString name = named.fileName();
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString base = dot < 0 ? name : name.left(dot);
        destination = named.dir().filePath(base + QStringLiteral(".mp3"));
    }
    result.destination = destination;
    if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink()) {
        result.outcome = Mp3Rename::DestinationExists;
        return result;
    }

    const QString folder = QFileInfo(destination).absolutePath();
    const bool moved = sameFileSystem(result.source, folder)
                           ? QFile::rename(result.source, destination)
                           : moveAcross(result.source, destination);
    result.outcome = moved ? Mp3Rename::Renamed : Mp3Rename::Failed;
    return result;
}

} // namespace duv
