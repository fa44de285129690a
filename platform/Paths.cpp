#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace duv {

QString DriveFolder()
{
    const QString drive = qEnvironmentVariable("DUV_DRIVE");
    return QDir::cleanPath(drive.isEmpty() ? QDir::homePath() : drive);
}

QString DataRoot()
{
    return ResolvePath(DriveFolder(), QStringLiteral("DUVCSV"));
}

QString DataPath(const QString& relative)
{
    return ResolvePath(DataRoot(), relative);
}

QString DrivePath(const QString& relative)
{
    return ResolvePath(DriveFolder(), relative);
}

QString ProgramFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/duvbelvix");
}

QString ProgramPath(const QString& relative)
{
    return ResolvePath(ProgramFolder(), relative);
}

QString ResolvePath(const QString& base, const QString& relative)
{
    QString path = QDir::cleanPath(base);
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    bool parentExists = QFileInfo::exists(path);
    for (const QString& part : parts) {
        QString next = path + QLatin1Char('/') + part;
        if (parentExists && !QFileInfo::exists(next)) {
            const QStringList entries =
                QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    next = path + QLatin1Char('/') + entry;
                    break;
                }
            }
        }
        parentExists = parentExists && QFileInfo::exists(next);
        path = next;
    }
    return path;
}

bool CreateFolderPath(const QString& folder)
{
    return QDir().mkpath(folder);
}

bool MoveFileToTrash(const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    if (QFile::moveToTrash(path))
        return true;
    return QFile::remove(path);
}

} // namespace duv
